/*
 * Records each link on both sides, notifyOnFree_ on the watched component and watching_ on the
 * watcher, so whichever is destroyed first can remove itself from the other.
 */
#include "platform/component.h"

#include <algorithm>

namespace platform {
namespace {

void Erase(std::vector<TComponent*>& list, TComponent* c) {
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

void AddOnce(std::vector<TComponent*>& list, TComponent* c) {
  if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}

}  // namespace

TComponent::~TComponent() {
  // Copy first: a Notification may drop its own free-notification request.
  const auto listeners = notifyOnFree_;
  for (TComponent* listener : listeners) {
    Erase(listener->watching_, this);
    // The derived parts are already destroyed here, so a listener may compare the pointer but not
    // use it as its former class.
    listener->Notification(this, opRemove);
  }
  // Otherwise a watched component that outlives this one would later notify a dangling pointer.
  for (TComponent* watched : watching_) Erase(watched->notifyOnFree_, this);
}

void TComponent::FreeNotification(TComponent* other) {
  if (!other || other == this) return;
  AddOnce(other->notifyOnFree_, this);
  AddOnce(watching_, other);
}

void TComponent::RemoveFreeNotification(TComponent* other) {
  if (!other) return;
  Erase(other->notifyOnFree_, this);
  Erase(watching_, other);
}

}  // namespace platform
