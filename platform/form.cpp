/*
 * Owns components in creation order and looks them up by name, trying its own components before
 * the scene objects inside its worlds, so a component wins over an object of the same name.
 */
#include "platform/form.h"

#include "platform/world.h"

namespace platform {

TForm::TForm(std::string name) : TComponent(std::move(name)) {}

// A vector does not promise the order in which it destroys its elements, hence the popping from
// the back.
TForm::~TForm() {
  while (!components_.empty()) components_.pop_back();
}

TComponent& TForm::InsertComponent(std::unique_ptr<TComponent> component) {
  INTRO_ASSERT(component != nullptr, "TForm::InsertComponent: no component given");
  // The lookup also covers scene objects in worlds already owned, so their names count as taken.
  INTRO_ASSERT(
      component->Name().empty() || !FindComponent(component->Name()),
      "TForm::InsertComponent: a component named " + component->Name() + " is already there");
  components_.push_back(std::move(component));
  return *components_.back();
}

TComponent* TForm::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (const auto& component : components_) {
    if (component->Name() == name) return component.get();
  }
  const std::string key(name);
  for (const auto& component : components_) {
    if (const auto* world = dynamic_cast<const TGLWorld*>(component.get())) {
      if (TGLBaseSceneObject* object = world->FindSceneObject(key)) return object;
    }
  }
  return nullptr;
}

}  // namespace platform
