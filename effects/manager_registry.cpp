/*
 * Keeps one process-wide list of manager pointers, built on first use so that managers constructed
 * during static initialisation find it ready. The list owns none of them.
 */
#include "effects/manager_registry.h"

#include <algorithm>

namespace effects {
namespace {

std::vector<platform::TComponent*>& List() {
  static std::vector<platform::TComponent*> managers;
  return managers;
}

}  // namespace

void ManagerRegistry::Register(platform::TComponent* manager) {
  List().push_back(manager);
}

void ManagerRegistry::Unregister(platform::TComponent* manager) {
  auto& list = List();
  list.erase(std::remove(list.begin(), list.end(), manager), list.end());
}

const std::vector<platform::TComponent*>& ManagerRegistry::Managers() {
  return List();
}

}  // namespace effects
