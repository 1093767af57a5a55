// The particle emitter effect at work: its steady rate over ticks of any length, when it
// pauses, where it puts particles and how it scatters them.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "effects/point_light_pfx.h"
#include "effects/source_pfx_effect.h"
#include "platform/application.h"
#include "platform/cadencer.h"
#include "platform/clock.h"
#include "platform/dummy_cube.h"
#include "platform/random.h"
#include "platform/world.h"

namespace {

using effects::TGLParticle;
using effects::TGLSourcePFXEffect;
using platform::TAffineVector;

// Absolute tolerance for single-precision results, which rotation, scaling and scatter leave
// slightly off the decimal values in the tables.
constexpr float kTolerance = 1e-5f;

void ExpectNear(const TAffineVector& actual, const TAffineVector& expected,
                const std::string& what) {
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(actual[i], expected[i], kTolerance) << what << " [" << i << "]";
}

// An emitter on an object of its own, feeding a point-light manager.
struct EmitterRig {
  // Add takes ownership of the new effect through the unique_ptr, and the downcast of what it
  // returns holds because the effect was made with that very type. Until Manager is set the effect
  // emits nothing.
  EmitterRig() {
    effect = static_cast<TGLSourcePFXEffect*>(
        &owner.Effects().Add(std::make_unique<TGLSourcePFXEffect>()));
    effect->Manager = &manager;
  }
  // A copy's effect pointer would still lead to the effect on the original owner, so copying is
  // ruled out.
  EmitterRig(const EmitterRig&) = delete;
  EmitterRig& operator=(const EmitterRig&) = delete;

  // One progress step of the owner (and so of its effects), continuing the clock.
  void Tick(double dt) {
    // Advance the time first: the step is given the time at its end, which is also what its new
    // particles are stamped with.
    now += dt;
    owner.DoProgress({dt, now});
  }
  const TGLParticle& Particle(int index) const {
    return *manager.Particles().List()[static_cast<std::size_t>(index)];
  }

  platform::TGLDummyCube owner;
  // Tick never steps the manager, so particles neither move nor age here and the tests see them
  // exactly as they were emitted.
  effects::TGLPointLightPFXManager manager;
  TGLSourcePFXEffect* effect = nullptr;
  double now = 0.0;
};

class Emitter : public ::testing::Test, protected EmitterRig {};

// One interval is always held back: the number emitted is the whole part of (pending - interval) /
// interval, with an interval of about 0.1 s. At 0.14 s that gives 0; at 0.21 s it gives 1 and
// leaves 0.11 s; two ticks later 0.25 s gives 1 and leaves 0.15 s.
TEST_F(Emitter, SettlesAtOneParticlePerIntervalOverShortTicks) {
  const struct {
    int particles;
    double pending;
  } afterTick[] = {{0, 0.07}, {0, 0.14}, {1, 0.11}, {1, 0.18}, {2, 0.15}};
  for (const auto& expected : afterTick) {
    Tick(0.07);
    EXPECT_EQ(manager.ParticleCount(), expected.particles) << "at " << now;
    EXPECT_NEAR(effect->PendingTime(), expected.pending, 1e-6) << "at " << now;
  }
  ASSERT_EQ(manager.ParticleCount(), 2);
  EXPECT_NEAR(Particle(0).CreationTime, 0.21, 1e-12) << "stamped with the tick's time";
}

TEST_F(Emitter, CountsALongTicksBacklogInSinglePrecision) {
  // Truncated as a double the backlog would be 8 particles.
  ASSERT_LT((1.0 - static_cast<double>(0.1f)) / static_cast<double>(0.1f), 9.0);
  // 0.1f lies just above 0.1, so the double quotient is about 8.99999985, while in float it rounds
  // to 9. The tenth interval stays pending.
  Tick(1.0);
  ASSERT_EQ(manager.ParticleCount(), 9);
  EXPECT_NEAR(effect->PendingTime(), 0.1, 1e-6);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Particle(i).CreationTime, 1.0);
}

// Each case gets a rig of its own, so a switch thrown in one does not reach the next. The last
// case shows that hiding the owner has no effect without DisabledIfOwnerInvisible.
TEST(EmitterActivity, EmitsNothingAndWaitsWhileInactive) {
  const struct {
    const char* what;
    void (*arrange)(EmitterRig&);
    int particles;
  } cases[] = {
      {"disabled", [](EmitterRig& e) { e.effect->Enabled = false; }, 0},
      {"without a manager", [](EmitterRig& e) { e.effect->Manager = nullptr; }, 0},
      {"with no interval", [](EmitterRig& e) { e.effect->SetParticleInterval(0.0f); }, 0},
      {"owner hidden",
       [](EmitterRig& e) {
         e.owner.SetVisible(false);
         e.effect->DisabledIfOwnerInvisible = true;
       },
       0},
      {"owner hidden but visibility ignored", [](EmitterRig& e) { e.owner.SetVisible(false); }, 9},
  };
  for (const auto& c : cases) {
    EmitterRig e;
    c.arrange(e);
    e.Tick(1.0);
    EXPECT_EQ(e.manager.ParticleCount(), c.particles) << c.what;
    // An inactive effect must not bank time: its pending time stays at 0, whereas the emitting
    // case keeps about 0.1 s.
    EXPECT_EQ(e.effect->PendingTime() > 0.0, c.particles > 0) << c.what;
  }
}

TEST_F(Emitter, ResumesAtItsRateWithoutABurstOnceItsOwnerShowsAgain) {
  effect->DisabledIfOwnerInvisible = true;
  for (int i = 0; i < 3; ++i) Tick(0.07);
  ASSERT_EQ(manager.ParticleCount(), 1);
  const double pending = effect->PendingTime();
  owner.SetVisible(false);
  // Ten hidden ticks are 0.7 s. Had they been banked, the first visible tick would find 0.11 + 0.7
  // + 0.07 = 0.88 s and emit 7 particles at once instead of none.
  for (int i = 0; i < 10; ++i) Tick(0.07);
  EXPECT_EQ(manager.ParticleCount(), 1);
  EXPECT_EQ(effect->PendingTime(), pending);
  owner.SetVisible(true);
  Tick(0.07);
  EXPECT_EQ(manager.ParticleCount(), 1);
  Tick(0.07);
  EXPECT_EQ(manager.ParticleCount(), 2);
}

TEST_F(Emitter, CutsPendingTimeBackToAShorterInterval) {
  Tick(0.07);
  Tick(0.07);
  // 0.14 s is pending here, more than the new interval, so it is cut to 0.05 s. Lengthening the
  // interval later leaves it alone, and a negative interval is stored as 0, which clears it.
  effect->SetParticleInterval(0.05f);
  EXPECT_NEAR(effect->PendingTime(), 0.05, 1e-7);
  effect->SetParticleInterval(0.5f);
  EXPECT_NEAR(effect->PendingTime(), 0.05, 1e-7);
  effect->SetParticleInterval(-1.0f);
  EXPECT_EQ(effect->ParticleInterval(), 0.0f);
  EXPECT_EQ(effect->PendingTime(), 0.0);
}

// The owner at (1, 2, 3), scaled by 2 and facing +x: its local x axis points along world -z
// and its local z axis along world +x.
TEST_F(Emitter, PlacesAndLaunchesParticlesFromItsOwnersTransform) {
  owner.Position().SetPoint(1.0f, 2.0f, 3.0f);
  owner.Direction().SetVector(1.0f, 0.0f, 0.0f);
  owner.Scale().SetVector(2.0f, 2.0f, 2.0f);
  // Relative values go through the owner's rotation and scale: local (1, 0, 0) becomes (0, 0, -2),
  // so the particle lands at (1, 2, 3 - 2). An absolute offset is added to the owner's position
  // with neither, and an absolute velocity is taken as it is.
  const struct {
    const char* what;
    effects::TGLSourcePFXPositionMode positionMode;
    TAffineVector initialPosition, position;
    effects::TGLSourcePFXVelocityMode velocityMode;
    TAffineVector initialVelocity, velocity;
  } cases[] = {
      {"relative, at the origin",
       effects::spmRelative,
       {0, 0, 0},
       {1, 2, 3},
       effects::svmAbsolute,
       {0, 0, 1},
       {0, 0, 1}},
      {"relative, along local x",
       effects::spmRelative,
       {1, 0, 0},
       {1, 2, 1},
       effects::svmRelative,
       {0, 0, 1},
       {2, 0, 0}},
      {"offset in world axes",
       effects::spmAbsoluteOffset,
       {0, 1, 0},
       {1, 3, 3},
       effects::svmRelative,
       {1, 0, 0},
       {0, 0, -2}},
      {"offset along world x",
       effects::spmAbsoluteOffset,
       {1, 0, 0},
       {2, 2, 3},
       effects::svmAbsolute,
       {1, 0, 0},
       {1, 0, 0}},
  };
  for (const auto& c : cases) {
    effect->PositionMode = c.positionMode;
    effect->InitialPosition().SetPoint(c.initialPosition.x, c.initialPosition.y,
                                       c.initialPosition.z);
    effect->VelocityMode = c.velocityMode;
    effect->InitialVelocity().SetVector(c.initialVelocity.x, c.initialVelocity.y,
                                        c.initialVelocity.z);
    // The cases share one manager and their particles pile up, so each case looks just at the two
    // it added.
    const int before = manager.ParticleCount();
    effect->EmitParticles(2, 4.5);
    ASSERT_EQ(manager.ParticleCount(), before + 2) << c.what;
    for (int i = before; i < before + 2; ++i) {
      ExpectNear(Particle(i).Position, c.position, c.what);
      ExpectNear(Particle(i).Velocity, c.velocity, c.what);
      EXPECT_EQ(Particle(i).CreationTime, 4.5) << c.what;
    }
  }
}

TEST_F(Emitter, HandsItsEffectScaleToEveryParticle) {
  effect->EffectScale = 2.5f;
  effect->EmitParticles(3, 0.0);
  ASSERT_EQ(manager.ParticleCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Particle(i).EffectScale, 2.5f);
  effect->EmitParticles(0, 0.0);
  EXPECT_EQ(manager.ParticleCount(), 3);
}

TEST_F(Emitter, ScattersPositionThenVelocityWithTheProgramsGenerator) {
  effect->PositionDispersion = 2.0f;
  effect->VelocityDispersion = 1.0f;
  // Seeding the shared generator and a private one alike lets the test predict each draw; one
  // extra or reordered draw in the effect would shift the values after it.
  platform::GlobalRandom().Randomize(1234);
  platform::TRandom expected(1234);
  const auto centred = [&expected] { return static_cast<float>(expected.Random() - 0.5); };
  effect->EmitParticles(2, 0.0);
  ASSERT_EQ(manager.ParticleCount(), 2);
  for (int i = 0; i < 2; ++i) {
    // Separate declarators are evaluated left to right, which function arguments need not be, so
    // the draws keep the order x, y, z.
    const float px = centred(), py = centred(), pz = centred();
    const float vx = centred(), vy = centred(), vz = centred();
    // The factor is twice the dispersion: with 2, a draw of 0.75 gives 0.25 * 4 = 1, and values
    // run from -2 to 2.
    ExpectNear(Particle(i).Position, TAffineVector(px, py, pz) * 4.0f, "position");
    ExpectNear(Particle(i).Velocity, TAffineVector(vx, vy, vz) * 2.0f, "velocity");
  }
}

// The scene's arrangement: the emitter runs in the clock's scene pass, the manager after it
// in the same tick, so a particle is moved by the tick that made it.
TEST(EmitterInAScene, ItsParticlesMoveInTheTickThatMadeThemAndAgeOut) {
  platform::TVirtualClock clock;
  platform::TApplication app(clock);
  platform::TGLWorld world;
  platform::TGLCadencer cadencer(app);
  cadencer.SetScene(&world);
  auto& owner = world.Objects().AddNewChild<platform::TGLDummyCube>();
  owner.Position().SetPoint(1.0f, 2.0f, 3.0f);
  auto& effect = static_cast<TGLSourcePFXEffect&>(
      owner.Effects().Add(std::make_unique<TGLSourcePFXEffect>()));
  effects::TGLPointLightPFXManager manager;  // particles live three seconds
  manager.SetCadencer(&cadencer);
  manager.Acceleration().SetVector(0.0f, 4.0f, 0.0f);
  effect.Manager = &manager;

  // The steps are binary fractions, so the times below are exact and can be compared with
  // EXPECT_EQ. A quarter second gives (0.25 - 0.1) / 0.1 = 1.5, hence one particle.
  clock.Advance(0.25);
  cadencer.Progress();
  ASSERT_EQ(manager.ParticleCount(), 1);
  // Refers to a particle the manager holds, so it must not be used once that particle has aged out
  // at the end.
  const TGLParticle& p = *manager.Particles().List()[0];
  EXPECT_EQ(p.CreationTime, 0.25);
  EXPECT_EQ(manager.CurrentTime, 0.25);
  // Born still at the owner, then accelerated by the manager's step of the same tick.
  ExpectNear(p.Position, {1.0f, 2.0f, 3.0f}, "after its first tick");
  ExpectNear(p.Velocity, {0.0f, 1.0f, 0.0f}, "after its first tick");

  effect.Enabled = false;
  clock.Advance(0.25);
  cadencer.Progress();
  ExpectNear(p.Position, {1.0f, 2.25f, 3.0f}, "after its second tick");
  clock.Advance(2.5);
  cadencer.Progress();
  EXPECT_EQ(manager.ParticleCount(), 1) << "at 2.75 seconds";
  // The particle was born at 0.25, so the clock at 3.0 made it 2.75 seconds old and this step
  // brings it to exactly 3.
  clock.Advance(0.25);
  cadencer.Progress();
  EXPECT_EQ(manager.ParticleCount(), 0) << "at 3 seconds";
}

TEST(RandomDispersion, StaysInsideItsBoxOrEllipsoidAndFillsIt) {
  const struct {
    const char* what;
    effects::TGLSourcePFXDispersionMode mode;
    float dispersion;
    TAffineVector range;
  } cases[] = {
      {"box", effects::sdmFast, 2.0f, {1, 1, 1}},
      {"flat box", effects::sdmFast, 1.0f, {2, 0.5f, 0}},
      {"ball", effects::sdmIsotropic, 1.0f, {1, 1, 1}},
      {"ellipsoid", effects::sdmIsotropic, 1.0f, {2, 1, 0.5f}},
      {"no dispersion", effects::sdmIsotropic, 0.0f, {1, 1, 1}},
  };
  platform::GlobalRandom().Randomize(99);
  for (const auto& c : cases) {
    const TAffineVector halfExtent = c.range * c.dispersion;
    TAffineVector reach(0.0f);
    float largest = 0.0f;
    for (int i = 0; i < 4000; ++i) {
      const TAffineVector d = TGLSourcePFXEffect::RandomDispersion(c.mode, c.dispersion, c.range);
      reach = glm::max(reach, glm::abs(d));
      if (c.mode == effects::sdmFast) {
        for (int k = 0; k < 3; ++k) {
          ASSERT_GE(d[k], -halfExtent[k]) << c.what;
          // The upper bound is excluded, except on a flat axis, where both bounds are 0 and the
          // value must be 0.
          ASSERT_TRUE(halfExtent[k] == 0.0f ? d[k] == 0.0f : d[k] < halfExtent[k]) << c.what;
        }
      } else if (c.dispersion > 0.0f) {
        // Dividing by the half extents turns the ellipsoid into a unit ball: (1, 0, 0) in the (2,
        // 1, 0.5) ellipsoid becomes (0.5, 0, 0). This needs nonzero extents, hence the separate
        // branch for no dispersion.
        const TAffineVector unit = d / halfExtent;
        largest = std::max(largest, glm::length(unit));
        ASSERT_LE(glm::length(unit), 1.0f + kTolerance) << c.what;
      } else {
        ASSERT_EQ(d, TAffineVector(0.0f)) << c.what;
      }
    }
    // Catches values that stay inside but bunch near the centre; on a flat axis it asks for no
    // more than 0.
    for (int k = 0; k < 3; ++k)
      EXPECT_GE(reach[k], 0.9f * halfExtent[k]) << c.what << " [" << k << "]";
    if (c.mode == effects::sdmIsotropic && c.dispersion > 0.0f) {
      EXPECT_GT(largest, 0.95f) << c.what;
    }
  }
}

}  // namespace
