#pragma once
// Every particle and fire manager alive, in the order they were made. An effect keeps its
// manager's name while the scene loads and finds the manager here once loading ends.

#include <string_view>
#include <vector>

#include "platform/component.h"

namespace effects {

class ManagerRegistry {
 public:
  static void Register(platform::TComponent* manager);
  static void Unregister(platform::TComponent* manager);
  static const std::vector<platform::TComponent*>& Managers();

  // The first registered manager of class T (or derived) with exactly this name.
  template <class T>
  static T* Find(std::string_view name) {
    for (platform::TComponent* manager : Managers()) {
      if (manager->Name() != name) continue;
      if (T* typed = dynamic_cast<T*>(manager)) return typed;
    }
    return nullptr;
  }
};

// Joins the registry for as long as it lives; a member of each manager class.
class TManagerRegistration {
 public:
  explicit TManagerRegistration(platform::TComponent* manager) : manager_(manager) {
    ManagerRegistry::Register(manager_);
  }
  ~TManagerRegistration() { ManagerRegistry::Unregister(manager_); }
  TManagerRegistration(const TManagerRegistration&) = delete;
  TManagerRegistration& operator=(const TManagerRegistration&) = delete;

 private:
  platform::TComponent* manager_;
};

}  // namespace effects
