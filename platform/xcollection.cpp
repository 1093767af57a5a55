/*
 * Runs the item lists of scene objects and the table that creates items by class name. Add is the
 * one way into a list: it enforces unique classes and sets the item's owner, and Assign goes
 * through it too. Progress and render passes then walk the items in list order.
 */
#include "platform/xcollection.h"

#include <stdexcept>

namespace platform {
namespace {

// A local static is built at first use, so registrations made during static initialisation find it
// ready in whatever order they run.
std::map<std::string, std::function<std::unique_ptr<TXCollectionItem>()>>& ItemClasses() {
  static std::map<std::string, std::function<std::unique_ptr<TXCollectionItem>()>> classes;
  return classes;
}

}  // namespace

TGLBaseSceneObject* TXCollectionItem::OwnerBaseSceneObject() const {
  return owner_ ? owner_->Owner() : nullptr;
}

TXCollectionItem& TXCollection::Add(std::unique_ptr<TXCollectionItem> item) {
  if (item->UniqueItem()) {
    for (const auto& existing : items_) {
      // Compares the text of the names, since comparing two char pointers would compare addresses.
      // Throwing here leaves the list as it was.
      if (std::string_view(existing->ClassName()) == item->ClassName()) {
        throw std::runtime_error(std::string("Addition of ") + item->ClassName() + " to " +
                                 ClassName() + " rejected.");
      }
    }
  }
  item->owner_ = this;
  items_.push_back(std::move(item));
  return *items_.back();
}

void TXCollection::Delete(int index) { items_.erase(items_.begin() + index); }

void TXCollection::Assign(const TXCollection& source) {
  items_.clear();
  for (const auto& item : source.items_) {
    auto copy = item->NewInstance();
    copy->Assign(*item);
    // Add makes this list the copy's owner; the base item Assign copies only the name.
    Add(std::move(copy));
  }
}

void TXCollection::Loaded() {
  for (const auto& item : items_) item->Loaded();
}

TGLBehaviour* TGLBehaviours::Behaviour(int index) const {
  return dynamic_cast<TGLBehaviour*>(Items(index));
}

void TGLBehaviours::DoProgress(const TProgressTimes& times) {
  const int n = Count();
  // An item may shorten the list during its step, so Count() is read again: if a list of 3 drops
  // to 2, the loop stops before index 2.
  for (int i = 0; i < n && i < Count(); ++i) static_cast<TGLBaseBehaviour*>(Items(i))->DoProgress(times);
}

TGLObjectEffect* TGLObjectEffects::Effect(int index) const {
  return dynamic_cast<TGLObjectEffect*>(Items(index));
}

void TGLObjectEffects::DoProgress(const TProgressTimes& times) {
  const int n = Count();
  for (int i = 0; i < n && i < Count(); ++i) static_cast<TGLBaseBehaviour*>(Items(i))->DoProgress(times);
}

void TGLObjectEffects::RenderPreEffects(TRenderContextInfo& rci) {
  for (int i = 0; i < Count(); ++i) {
    // Both kinds of effect share one list, so the cast picks out those for this pass.
    if (auto* e = dynamic_cast<TGLObjectPreEffect*>(Items(i))) e->Render(rci);
  }
}

void TGLObjectEffects::RenderPostEffects(TRenderContextInfo& rci) {
  for (int i = 0; i < Count(); ++i) {
    if (auto* e = dynamic_cast<TGLObjectPostEffect*>(Items(i))) e->Render(rci);
  }
}

void RegisterXCollectionItemClass(const std::string& className,
                                  std::function<std::unique_ptr<TXCollectionItem>()> factory) {
  // Registering a name again replaces its factory.
  ItemClasses()[className] = std::move(factory);
}

std::unique_ptr<TXCollectionItem> CreateXCollectionItem(const std::string& className) {
  auto it = ItemClasses().find(className);
  return it == ItemClasses().end() ? nullptr : it->second();
}

}  // namespace platform
