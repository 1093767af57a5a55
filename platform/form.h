#pragma once
// The owner of everything a scene description creates: the non-visual components, in the
// order they were made, and through its worlds the scene objects. Components are found by
// the names the description gave them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assert.h"
#include "platform/component.h"

namespace platform {

class TForm : public TComponent {
 public:
  INTRO_COMPONENT_CLASS(TForm)
  explicit TForm(std::string name = {});
  // Later components may hold links into earlier ones (a manager into its clock), so the
  // components go in the reverse of their creation order.
  ~TForm() override;

  // Takes ownership; a second component of the same (non-empty) name is a programmer error.
  TComponent& InsertComponent(std::unique_ptr<TComponent> component);

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const {
    return components_.at(static_cast<std::size_t>(index)).get();
  }

  // An owned component, or a scene object inside one of the owned worlds; null when none
  // has that name.
  TComponent* FindComponent(std::string_view name) const;

  // A component the caller knows is there, of a known class.
  template <class T>
  T& Component(std::string_view name) const {
    TComponent* found = FindComponent(name);
    INTRO_ASSERT(found, "TForm: no component named " + std::string(name));
    T* typed = dynamic_cast<T*>(found);
    INTRO_ASSERT(typed, "TForm: " + std::string(name) + " is a " + found->ClassName() +
                            ", not the class asked for");
    return *typed;
  }

 private:
  std::vector<std::unique_ptr<TComponent>> components_;
};

}  // namespace platform
