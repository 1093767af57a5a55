// Motion as the progress pass drives it: damping in fixed sub-steps, the inertia's moves and
// turns, and the acceleration that feeds an inertia it may have to create first.

#include <memory>

#include <gtest/gtest.h>

#include "effects/behaviours.h"
#include "platform/dummy_cube.h"

namespace {

using effects::TGLBAcceleration;
using effects::TGLBInertia;
using effects::TGLDamping;
using platform::TVector;

// Moves objects through DoProgress, the way a scene does, and reads back speeds and poses. An
// acceleration adds to the translation speed of an inertia; the inertia damps its speeds and then
// moves and turns the object by what is left. The order of the behaviours on the object therefore
// decides whether a push is felt in the same tick. Damping can also be checked alone, as a plain
// function of speed and time.
platform::TProgressTimes Tick(double deltaTime, double newTime = 1.0) {
  return {deltaTime, newTime};
}

// An object with one inertia, as the scene gives the spinning objects.
struct TSpinner {
  TSpinner()
      : inertia(
            static_cast<TGLBInertia&>(object.Behaviours().Add(std::make_unique<TGLBInertia>()))) {}
  void Progress(double deltaTime) { object.DoProgress(Tick(deltaTime)); }

  // Has to stay above the inertia: members are initialised in the order of their declaration, and
  // the reference is taken from this object's behaviour list.
  platform::TGLDummyCube object;
  TGLBInertia& inertia;
};

// Exact on purpose, so the two objects must have reached their pose by the same arithmetic.
void ExpectSamePose(const platform::TGLBaseSceneObject& a, const platform::TGLBaseSceneObject& b) {
  EXPECT_EQ(a.Position().AsVector(), b.Position().AsVector());
  EXPECT_EQ(a.Direction().AsVector(), b.Direction().AsVector());
  EXPECT_EQ(a.Up().AsVector(), b.Up().AsVector());
  EXPECT_EQ(a.TurnAngle(), b.TurnAngle());
  EXPECT_EQ(a.RollAngle(), b.RollAngle());
  EXPECT_EQ(a.PitchAngle(), b.PitchAngle());
}

TEST(Damping, IntegratesInStepsOfAtMostOneHundredthOfASecond) {
  const struct {
    const char* what;
    // Holds the constant, linear and quadratic terms in this order. Each step takes (constant +
    // linear x v + quadratic x v squared) x step from the speed v. The linear case goes 100, 90,
    // 81, 76.95, where one single step of 0.025 would give 75.
    TGLDamping damping;
    double speed, deltaTime, expected;
  } cases[] = {
      {"no terms, short tick", {}, 7.5, 0.025, 7.5},
      {"no terms, long tick", {}, -7.5, 3.7, -7.5},
      {"no time", {1, 2, 3}, 7.5, 0.0, 7.5},
      {"negative time", {1, 2, 3}, 7.5, -1.0, 7.5},
      // 0.025 s is three steps: 0.01, 0.01 and what is left, 0.005.
      {"linear over 0.025 s", {0, 10, 0}, 100, 0.025, 100 * 0.9 * 0.9 * 0.95},
      {"quadratic over 0.025 s",
       {0, 0, 1},
       10,
       0.025,
       [] {
         // Runs 10, 9, 8.19 and about 7.855, since each step squares the speed left by the one
         // before.
         double v = 10;
         for (double step : {0.01, 0.01, 0.005}) v -= v * v * step;
         return v;
       }()},
      {"all terms over 0.01 s", {2, 3, 4}, 5, 0.01, 5 - (2 + 3 * 5 + 4 * 25) * 0.01},
      // A constant takes off the same amount however the time is cut, and may overshoot 0.
      {"constant past zero", {100, 0, 0}, 1, 0.03, 1 - 100 * 0.03},
  };
  for (const auto& c : cases) {
    // The result is not held at zero: the last case ends at 1 - 3 = -2. Stopping there is left to
    // the inertia, as the tests further down show.
    EXPECT_NEAR(c.damping.DampedSpeed(c.speed, c.deltaTime), c.expected, 1e-9) << c.what;
  }
}

TEST(Inertia, ChangesNothingInATickWithoutTime) {
  TSpinner s;
  s.object.Position().SetPoint(1, 2, 3);
  s.object.SetTurnAngle(30);
  s.inertia.TranslationSpeed().SetVector(4, 5, 6);
  s.inertia.TurnSpeed = -40;
  s.inertia.RollSpeed = 10;
  s.inertia.PitchSpeed = 14;
  // Speeds and damping terms are all non-zero, so only the missing time can account for nothing
  // changing.
  s.inertia.TranslationDamping() = TGLDamping{1, 1, 1};
  s.inertia.RotationDamping() = TGLDamping{1, 1, 1};
  platform::TGLDummyCube before;
  before.Position().SetPoint(1, 2, 3);
  before.SetTurnAngle(30);

  s.Progress(0.0);

  ExpectSamePose(s.object, before);
  EXPECT_EQ(s.inertia.TranslationSpeed().AsVector(), TVector(4, 5, 6, 0));
  EXPECT_EQ(s.inertia.TurnSpeed, -40.0f);
  EXPECT_EQ(s.inertia.RollSpeed, 10.0f);
  EXPECT_EQ(s.inertia.PitchSpeed, 14.0f);
}

TEST(Inertia, MovesAlikeWithDampingOffOrWithoutTermsAndWhateverItsMass) {
  TSpinner disabled, noTerms, heavy;
  for (TSpinner* s : {&disabled, &noTerms, &heavy}) {
    s->inertia.TranslationSpeed().SetVector(1.5f, -2, 0.25f);
    s->inertia.TurnSpeed = -40;
    s->inertia.RollSpeed = 10;
    s->inertia.PitchSpeed = 14;
  }
  disabled.inertia.DampingEnabled = false;
  heavy.inertia.Mass = 50;
  // Ticks shorter and longer than the damping step of 0.01 s. Going through damping without terms
  // must not even round a speed differently, because the poses are compared exactly.
  for (double dt : {0.016, 0.025, 0.5, 0.001}) {
    for (TSpinner* s : {&disabled, &noTerms, &heavy}) s->Progress(dt);
  }
  ExpectSamePose(noTerms.object, disabled.object);
  ExpectSamePose(heavy.object, disabled.object);
  EXPECT_EQ(noTerms.inertia.TranslationSpeed().AsVector(), TVector(1.5f, -2, 0.25f, 0));
  EXPECT_EQ(noTerms.inertia.TurnSpeed, -40.0f);
  // The moves add up: 0.542 s at the set speed.
  const TVector moved = disabled.object.Position().AsVector();
  EXPECT_NEAR(moved.x, 1.5 * 0.542, 1e-5);
  EXPECT_NEAR(moved.y, -2 * 0.542, 1e-5);
  EXPECT_NEAR(moved.z, 0.25 * 0.542, 1e-5);
  EXPECT_EQ(moved.w, 1.0f);
}

TEST(Inertia, DampsASpinToAStandstillWithoutReversingIt) {
  // 5 degrees per second less per hundredth of a second: 0.02 s ticks take 2 off each time.
  const struct {
    const char* axis;
    // Member pointers let one loop body run the three axes, setting the speed by name and reading
    // back the matching angle.
    float TGLBInertia::*speed;
    float (platform::TGLBaseSceneObject::*angle)() const;
    float start;
  } cases[] = {
      {"turn", &TGLBInertia::TurnSpeed, &platform::TGLBaseSceneObject::TurnAngle, -5},
      {"roll", &TGLBInertia::RollSpeed, &platform::TGLBaseSceneObject::RollAngle, 5},
      {"pitch", &TGLBInertia::PitchSpeed, &platform::TGLBaseSceneObject::PitchAngle, -5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.axis);
    TSpinner s;
    s.inertia.*c.speed = c.start;
    s.inertia.RotationDamping().Constant = 100;
    const float sign = c.start < 0 ? -1.0f : 1.0f;
    // Two steps of 100 x 0.01 take 2 off the size of the speed in each tick: 5, 3, 1, and then 1 -
    // 2 = -1 is held at 0. The sign is put back separately, so a spin of -5 slows to -3 and does
    // not grow to -7.
    const float expectedSpeeds[] = {3, 1, 0, 0, 0};
    float expectedAngle = 0;
    for (float expected : expectedSpeeds) {
      s.Progress(0.02);
      EXPECT_FLOAT_EQ(s.inertia.*c.speed, sign * expected);
      // The object turns by the speed left after this tick's damping.
      expectedAngle += sign * expected * 0.02f;
      EXPECT_NEAR((s.object.*c.angle)(), expectedAngle, 1e-5);
    }
  }
}

TEST(Inertia, DampsATickOfTwoAndAHalfHundredthsInThreeSteps) {
  TSpinner s;
  s.inertia.TranslationSpeed().SetVector(3, 0, 4);  // length 5
  s.inertia.TurnSpeed = 100;
  s.inertia.TranslationDamping().Linear = 10;
  s.inertia.RotationDamping().Linear = 10;
  s.Progress(0.025);
  // Steps of 0.01, 0.01 and 0.005 with a linear term of 10 leave 0.7695 of the speed. The turn
  // speed drops from 100 to 76.95, and the object turns 76.95 x 0.025, about 1.92 degrees.
  const double factor = 0.9 * 0.9 * 0.95;
  EXPECT_NEAR(s.inertia.TurnSpeed, 100 * factor, 1e-4);
  EXPECT_NEAR(s.object.TurnAngle(), 100 * factor * 0.025, 1e-4);
  // The translation keeps its direction and loses length like a speed of 5.
  const TVector speed = s.inertia.TranslationSpeed().AsVector();
  EXPECT_NEAR(speed.x, 3 * factor, 1e-5);
  EXPECT_NEAR(speed.z, 4 * factor, 1e-5);
  EXPECT_NEAR(s.object.Position().X(), 3 * factor * 0.025, 1e-6);
  EXPECT_NEAR(s.object.Position().Z(), 4 * factor * 0.025, 1e-6);
}

TEST(Inertia, StopsDeadWhenTheDampingOvershootsWithinATick) {
  TSpinner s;
  s.object.Position().SetPoint(1, 1, 1);
  s.inertia.TranslationSpeed().SetVector(3, 0, 4, 1);
  // Each step of 0.01 s would take off 10, twice the speed's length of 5. The speed must end at
  // zero in all four components, including the w of 1 set above, and not point backwards.
  s.inertia.TranslationDamping().Constant = 1000;
  s.Progress(0.02);
  EXPECT_EQ(s.inertia.TranslationSpeed().AsVector(), TVector(0, 0, 0, 0));
  EXPECT_EQ(s.object.Position().AsVector(), TVector(1, 1, 1, 1)) << "moved back";
  // This tick starts from a speed of length zero, which has no direction to scale; the position
  // must come through unchanged.
  s.Progress(0.02);
  EXPECT_EQ(s.object.Position().AsVector(), TVector(1, 1, 1, 1));
}

TEST(Inertia, TurnsThenRollsThenPitches) {
  TSpinner s;
  s.inertia.TurnSpeed = 90;
  s.inertia.RollSpeed = 45;
  s.inertia.PitchSpeed = 90;
  // One whole second, so the speeds in degrees per second are also the angles set on the reference
  // cube below.
  s.Progress(1.0);

  platform::TGLDummyCube inOrder;
  inOrder.SetTurnAngle(90);
  inOrder.SetRollAngle(45);
  inOrder.SetPitchAngle(90);
  ExpectSamePose(s.object, inOrder);

  // The order shows: pitching first points the object elsewhere.
  platform::TGLDummyCube pitchedFirst;
  pitchedFirst.SetPitchAngle(90);
  pitchedFirst.SetRollAngle(45);
  pitchedFirst.SetTurnAngle(90);
  // Guards the test itself: if both orders led to the same direction, the comparison above would
  // prove nothing about order.
  EXPECT_GT(glm::distance(pitchedFirst.Direction().AsVector(), inOrder.Direction().AsVector()),
            0.5f);
}

TEST(Acceleration, CreatesTheInertiaThatFirstMovesTheObjectOnTheNextTick) {
  platform::TGLDummyCube object;
  auto& push =
      static_cast<TGLBAcceleration&>(object.Behaviours().Add(std::make_unique<TGLBAcceleration>()));
  push.Acceleration().SetVector(2, 0, -4);

  // The acceleration finds no inertia, appends one and gives it (2, 0, -4) x 0.5. The new
  // behaviour has its first turn only in the next tick, so the object has speed but has not moved.
  object.DoProgress(Tick(0.5));
  ASSERT_EQ(object.Behaviours().Count(), 2);
  auto* inertia = dynamic_cast<TGLBInertia*>(object.Behaviours().Items(1));
  ASSERT_NE(inertia, nullptr) << "no inertia behind the acceleration";
  EXPECT_EQ(inertia->TranslationSpeed().AsVector(), TVector(1, 0, -2, 0));
  EXPECT_EQ(object.Position().AsVector(), TVector(0, 0, 0, 1)) << "moved in the first tick";

  // Adds (0.5, 0, -1) to reach (1.5, 0, -3), then moves by that x 0.25. These fractions are exact
  // in binary, so the checks need no tolerance.
  object.DoProgress(Tick(0.25));
  EXPECT_EQ(object.Behaviours().Count(), 2);
  EXPECT_EQ(inertia->TranslationSpeed().AsVector(), TVector(1.5f, 0, -3, 0));
  // Moved by the speed after this tick's acceleration.
  EXPECT_EQ(object.Position().AsVector(), TVector(0.375f, 0, -0.75f, 1));
}

TEST(Acceleration, FeedsAnInertiaAlreadyInTheList) {
  platform::TGLDummyCube object;
  auto& push =
      static_cast<TGLBAcceleration&>(object.Behaviours().Add(std::make_unique<TGLBAcceleration>()));
  auto& inertia =
      static_cast<TGLBInertia&>(object.Behaviours().Add(std::make_unique<TGLBInertia>()));
  push.Acceleration().SetVector(4, 0, 0);
  inertia.TranslationSpeed().SetVector(1, 0, 0);
  // The inertia stands behind the acceleration in the list and so moves the object in this same
  // tick: 1 + 4 x 0.5 = 3, and 3 x 0.5 = 1.5.
  object.DoProgress(Tick(0.5));
  EXPECT_EQ(object.Behaviours().Count(), 2);
  EXPECT_EQ(inertia.TranslationSpeed().AsVector(), TVector(3, 0, 0, 0));
  EXPECT_EQ(object.Position().AsVector(), TVector(1.5f, 0, 0, 1));
}

TEST(FindOrAddInertia, FindsTheFirstInertiaOrAppendsOneDefault) {
  platform::TGLDummyCube object;
  // A behaviour of another kind comes first, so the search has to go by type and not take whatever
  // heads the list.
  object.Behaviours().Add(std::make_unique<TGLBAcceleration>());
  TGLBInertia& added = effects::FindOrAddInertia(object);
  EXPECT_EQ(object.Behaviours().Count(), 2);
  EXPECT_EQ(object.Behaviours().Items(1), &added);
  EXPECT_EQ(added.TranslationSpeed().AsVector(), TVector(0.0f));
  EXPECT_TRUE(added.DampingEnabled);
  // Called with the list itself, the search finds the inertia just added and appends no second
  // one.
  EXPECT_EQ(&effects::FindOrAddInertia(object.Behaviours()), &added);
  EXPECT_EQ(object.Behaviours().Count(), 2);
}

TEST(AccelerateTranslation, AddsAccelerationTimesTimeToAllFourComponents) {
  TGLBInertia inertia;
  inertia.TranslationSpeed().SetVector(1, 2, 3, 0);
  int notices = 0;
  // Set after the starting speed, so that only the acceleration is counted. It must report one
  // change for the whole vector, not one for each component.
  inertia.TranslationSpeed().SetOnChange([&] { ++notices; });
  // The w component is treated like the others: 0 + 1 x 0.5 = 0.5.
  effects::AccelerateTranslation(inertia, 0.5, TVector(2, -4, 0, 1));
  EXPECT_EQ(inertia.TranslationSpeed().AsVector(), TVector(2, 0, 3, 0.5f));
  EXPECT_EQ(notices, 1);
}

}  // namespace
