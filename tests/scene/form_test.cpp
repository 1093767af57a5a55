// The form owns what a description made, finds it by name (scene objects included) and
// takes it down newest first.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/form.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace {

// Records its name in a shared list when it goes.
class Witness : public platform::TComponent {
 public:
  // The wrong-class message checked in RefusesProgrammerErrorsWithAMessage spells this class name,
  // so renaming the class means changing that text too.
  INTRO_COMPONENT_CLASS(Witness)
  Witness(std::string name, std::vector<std::string>& gone)
      : TComponent(std::move(name)), gone_(gone) {}
  // Name() still works here because the TComponent base is destroyed after this body has run.
  ~Witness() override { gone_.push_back(Name()); }

 private:
  // Held by reference, so the list must outlive every Witness that writes to it.
  std::vector<std::string>& gone_;
};

TEST(Form, DestroysItsComponentsNewestFirst) {
  std::vector<std::string> gone;
  {
    // The inner block ends the form's life before the order is checked, while the list outside it
    // survives to be read.
    platform::TForm form;
    form.InsertComponent(std::make_unique<Witness>("First", gone));
    form.InsertComponent(std::make_unique<Witness>("Second", gone));
    form.InsertComponent(std::make_unique<Witness>("Third", gone));
    EXPECT_TRUE(gone.empty());
  }
  EXPECT_EQ(gone, (std::vector<std::string>{"Third", "Second", "First"}));
}

TEST(Form, FindsComponentsAndTheObjectsOfItsWorlds) {
  // Declared before the form because locals go in reverse order: Timer1 writes its name here while
  // the form is being destroyed.
  std::vector<std::string> gone;
  platform::TForm form;
  auto world = std::make_unique<platform::TGLWorld>("World1");
  // These references stay good after the world is moved into the form, since moving the unique_ptr
  // hands over the pointer and leaves the world where it is.
  auto& holder = world->Objects().AddNewChild<platform::TGLSprite>("Holder");
  auto& deep = holder.AddNewChild<platform::TGLSprite>("Deep");
  form.InsertComponent(std::move(world));
  form.InsertComponent(std::make_unique<Witness>("Timer1", gone));

  EXPECT_EQ(form.FindComponent("Timer1")->Name(), "Timer1");
  EXPECT_EQ(form.FindComponent("Holder"), &holder);
  EXPECT_EQ(form.FindComponent("Deep"), &deep);
  EXPECT_EQ(form.FindComponent("deep"), nullptr);  // names match exactly
  EXPECT_EQ(form.FindComponent("Nobody"), nullptr);
  EXPECT_EQ(form.FindComponent(""), nullptr);
  EXPECT_EQ(&form.Component<platform::TGLSprite>("Deep"), &deep);
}

TEST(Form, RefusesProgrammerErrorsWithAMessage) {
  std::vector<std::string> gone;
  platform::TForm form;
  form.InsertComponent(std::make_unique<Witness>("Timer1", gone));
  // ADD_FAILURE records a failure without throwing, so a call that wrongly succeeds is reported
  // and the later checks still run.
  try {
    form.InsertComponent(std::make_unique<Witness>("Timer1", gone));
    ADD_FAILURE() << "a second Timer1 was accepted";
  } catch (const platform::AssertionFailure& e) {
    EXPECT_STREQ(e.what(), "TForm::InsertComponent: a component named Timer1 is already there");
  }
  try {
    form.Component<platform::TGLSprite>("Timer1");
    ADD_FAILURE() << "a Witness was handed out as a sprite";
  } catch (const platform::AssertionFailure& e) {
    EXPECT_STREQ(e.what(), "TForm: Timer1 is a Witness, not the class asked for");
  }
  try {
    form.Component<Witness>("Timer2");
    ADD_FAILURE() << "a missing component was handed out";
  } catch (const platform::AssertionFailure& e) {
    EXPECT_STREQ(e.what(), "TForm: no component named Timer2");
  }
  // Still one: the refused duplicate was not kept beside the first Timer1.
  EXPECT_EQ(form.ComponentCount(), 1);
}

}  // namespace
