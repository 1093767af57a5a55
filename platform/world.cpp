/*
 * Keeps the keyed listeners of a scene and calls them in the order they were added.
 */
#include "platform/world.h"

#include <algorithm>

namespace platform {

TGLWorld::TGLWorld(std::string name) : TComponent(std::move(name)), root_(this) {}

void TGLWorld::AddChangeListener(void* key, std::function<void()> listener) {
  listeners_.emplace_back(key, std::move(listener));
}

void TGLWorld::RemoveChangeListener(void* key) {
  // A key may have been added more than once; all its entries go.
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [key](const auto& l) { return l.first == key; }),
                   listeners_.end());
}

void TGLWorld::NotifyChange() {
  // A listener must not add or remove listeners, which would invalidate this loop's iterators.
  for (const auto& [key, listener] : listeners_) listener();
}

}  // namespace platform
