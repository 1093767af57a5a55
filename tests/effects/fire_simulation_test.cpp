// The fire's particles over time: the stream and its interval, bursts, ageing and moving,
// the states that stop it, and the pool's capacity.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "effects/fire_fx.h"
#include "platform/dummy_cube.h"
#include "platform/random.h"

namespace {

using effects::TGLFireFXManager;
using platform::TVector;
using TParticle = TGLFireFXManager::TFireParticle;

// Steps the fire by hand and compares its particles with predictions. Particles come from two
// sources, the stream that runs within a tick and SpawnBurst, and share one pool limited by the
// maximum count. A tick ages and moves the living, closes the gaps left by the dead and lets the
// stream add new ones. Both sources draw from the global random generator, so the tests seed it,
// and where exact values matter they replay the same draws from a second generator.
void Tick(TGLFireFXManager& fire, double deltaTime) {
  fire.DoProgress({deltaTime, 0.0});
}

// Returns copies in pool order, so a snapshot taken before a tick keeps the old values to compare
// with the fire afterwards.
std::vector<TParticle> Live(const TGLFireFXManager& fire) {
  std::vector<TParticle> live;
  for (int i = 0; i < fire.ParticleCount(); ++i) live.push_back(fire.Particle(i));
  return live;
}

// Compares exactly, without tolerance, so both sides must have gone through the same arithmetic.
// The size check leaves this function before a shorter list could be indexed past its end.
void ExpectSameParticles(const std::vector<TParticle>& actual,
                         const std::vector<TParticle>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(actual[i].position, expected[i].position);
    EXPECT_EQ(actual[i].velocity, expected[i].velocity);
    EXPECT_EQ(actual[i].alpha, expected[i].alpha);
    EXPECT_EQ(actual[i].timeToLive, expected[i].timeToLive);
    EXPECT_EQ(actual[i].lifeLength, expected[i].lifeLength);
  }
}

// Includes w, so a position has to keep w = 1 and a velocity w = 0.
void ExpectNear(const TVector& actual, const TVector& expected, float tolerance) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

class Fire : public ::testing::Test {
 protected:
  // Each test gets a new fixture and so starts from the same seed, whichever tests ran before it.
  // Tests that replay draws or repeat a run seed again themselves.
  Fire() { platform::GlobalRandom().Randomize(20261215); }
  TGLFireFXManager fire;
};

TEST_F(Fire, EmitsOneStreamParticlePerTickAndKeepsTheFractionOfAnInterval) {
  // The accumulator counts intervals, not seconds: 0.35 / 0.1 = 3.5. Three whole intervals still
  // give only one particle, and 0.5 is carried over.
  Tick(fire, 0.35);
  EXPECT_EQ(fire.ParticleCount(), 1);
  EXPECT_NEAR(fire.IntervalAccumulator(), 0.5f, 1e-5f);
  // Less than a whole interval more: no particle, the fraction grows.
  Tick(fire, 0.04);
  EXPECT_EQ(fire.ParticleCount(), 1);
  EXPECT_NEAR(fire.IntervalAccumulator(), 0.9f, 1e-5f);
  // 0.9 + 0.4 = 1.3 intervals: one more particle, and 0.3 stays.
  Tick(fire, 0.04);
  EXPECT_EQ(fire.ParticleCount(), 2);
  EXPECT_NEAR(fire.IntervalAccumulator(), 0.3f, 1e-5f);
}

TEST_F(Fire, PlacesAStreamParticleOnTheCrownTurnedAboutTheVertical) {
  platform::TGLDummyCube anchor;
  anchor.Position().SetPoint(1, 2, 3);
  fire.SetReference(&anchor);
  fire.FireRadius = 0.25f;
  fire.FireCrown = 2;
  fire.FireDensity = 0.75f;
  fire.ParticleLife = 4;
  fire.InitialDir().SetVector(0.5f, 1, 0);

  // The five draws in their documented order: x, y, z, the turn, the life.
  platform::TRandom draws(7);
  // Both generators start from seed 7, so the draws below match the fire's as long as their order
  // does. Each draw has its own declarator, since those are evaluated left to right.
  platform::GlobalRandom().Randomize(7);
  const double rx = draws.Random(), ry = draws.Random(), rz = draws.Random();
  const double turn = draws.Random() * 2 * std::numbers::pi, life = draws.Random();
  // The offset lies within 0.25 on each axis, and the crown of 2 is added to z before the turn,
  // giving z from 1.75 to 2.25. Turning about the vertical then spreads the particles over a ring
  // around the anchor while y is left alone.
  const double x = (2 * rx - 1) * 0.25, y = (2 * ry - 1) * 0.25, z = (2 * rz - 1) * 0.25 + 2;
  const TVector expected(static_cast<float>(1 + x * std::cos(turn) + z * std::sin(turn)),
                         static_cast<float>(2 + y),
                         static_cast<float>(3 + z * std::cos(turn) - x * std::sin(turn)), 1);

  // 1.5 intervals, enough for exactly one particle.
  Tick(fire, 0.15);
  ASSERT_EQ(fire.ParticleCount(), 1);
  const TParticle& p = fire.Particle(0);
  ExpectNear(p.position, expected, 1e-5f);
  // Still the initial direction: the tick that emits a particle neither accelerates nor ages it,
  // so its remaining life below also equals its full length.
  EXPECT_EQ(p.velocity, TVector(0.5f, 1, 0, 0));
  EXPECT_NEAR(p.timeToLive, (0.5 * life + 0.5) * 4, 1e-5);
  EXPECT_EQ(p.lifeLength, p.timeToLive);
  EXPECT_EQ(p.alpha, 0.75f);
}

TEST_F(Fire, FillsThePoolOnEveryTickWithoutAnInterval) {
  fire.UseInterval = false;
  fire.SetMaxParticles(40);
  fire.ParticleLife = 1;
  // Lives here last 0.5 to 1 s. After the 0.6 s tick the particles of the first tick would be 1.2
  // s old, so all of them have died by then. A count of 40 after each tick therefore means that
  // the slots freed by the dead are refilled within the same tick.
  for (double dt : {0.001, 0.3, 0.3, 0.6, 0.016}) {
    Tick(fire, dt);
    EXPECT_EQ(fire.ParticleCount(), 40) << "after a tick of " << dt;
  }
}

TEST_F(Fire, AgesAndMovesEveryParticleByTheNewVelocity) {
  // With the stream off the pool holds just the burst, and lives of at least 1.5 s outlast the
  // tick of 0.25 s, so slot i is the same particle before and after.
  fire.Disabled = true;
  fire.FireDir().SetVector(0, 0.5f, 0.25f);
  fire.SpawnBurst(1, 3, 1, 5);
  const std::vector<TParticle> before = Live(fire);
  Tick(fire, 0.25);
  ASSERT_EQ(fire.ParticleCount(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const TParticle& was = before[static_cast<std::size_t>(i)];
    const TParticle& now = fire.Particle(i);
    // The velocity changes first and the move uses the result. FireDir adds (0, 0.125, 0.0625)
    // here; moving by the old velocity would put y off by about 0.03, far beyond the tolerance.
    const TVector velocity = was.velocity + TVector(0, 0.5f, 0.25f, 0) * 0.25f;
    ExpectNear(now.velocity, velocity, 1e-6f);
    ExpectNear(now.position, was.position + velocity * 0.25f, 1e-6f);
    EXPECT_FLOAT_EQ(now.timeToLive, was.timeToLive - 0.25f);
    EXPECT_EQ(now.lifeLength, was.lifeLength);
    EXPECT_EQ(now.alpha, was.alpha);
  }
}

TEST_F(Fire, KillsEveryParticleWhoseLifeRunsOutInTheTick) {
  enum TLength { kJustShort, kExactly, kLongerThanAll };
  const struct {
    const char* what;
    TLength length;
    int survivors;
  } cases[] = {
      {"a hair of life left", kJustShort, 19},
      {"life ends exactly", kExactly, 18},
      // Every dead slot takes the last particle, which must be looked at in the same tick.
      {"longer than every life", kLongerThanAll, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::GlobalRandom().Randomize(5);
    TGLFireFXManager f;
    f.Disabled = true;
    f.SpawnBurst(1, 1, 1, 19);
    float shortest = 1e9f, longest = 0;
    for (const TParticle& p : Live(f)) {
      shortest = std::min(shortest, p.timeToLive);
      longest = std::max(longest, p.timeToLive);
    }
    // The neighbouring float below the shortest life leaves that particle just above zero, so all
    // 19 live. The shortest life itself brings it to exactly 0, which counts as dead and leaves
    // 18.
    const float ticks[] = {std::nextafter(shortest, 0.0f), shortest, longest + 1};
    Tick(f, ticks[c.length]);
    EXPECT_EQ(f.ParticleCount(), c.survivors);
    for (const TParticle& p : Live(f)) EXPECT_GT(p.timeToLive, 0.0f);
  }
}

TEST_F(Fire, FillsADeadParticlesSlotWithTheLastOne) {
  fire.Disabled = true;
  fire.SpawnBurst(1, 1, 1, 4);
  const std::vector<TParticle> before = Live(fire);
  std::vector<float> lives, lifeLengths;
  int first = 0;
  for (int i = 0; i < 4; ++i) {
    lives.push_back(before[static_cast<std::size_t>(i)].timeToLive);
    lifeLengths.push_back(before[static_cast<std::size_t>(i)].lifeLength);
    if (lives[static_cast<std::size_t>(i)] < lives[static_cast<std::size_t>(first)]) first = i;
  }
  std::vector<float> sorted = lives;
  std::sort(sorted.begin(), sorted.end());
  // Halfway between the two shortest lives exactly one particle dies. With lives of 2.0, 1.6, 2.8
  // and 1.8 the tick would be 1.7 and only slot 1 would fall.
  Tick(fire, (sorted[0] + sorted[1]) / 2);

  // The life length never changes, so it tells the particles apart.
  std::vector<float> expected = lifeLengths;
  // Lengths a, b, c, d with slot 1 dead become a, d, c. If the last slot itself dies, the copy
  // changes nothing and the removal alone is right.
  expected[static_cast<std::size_t>(first)] = expected.back();
  expected.pop_back();
  std::vector<float> actual;
  for (const TParticle& p : Live(fire)) actual.push_back(p.lifeLength);
  EXPECT_EQ(actual, expected);
}

TEST_F(Fire, StandsStillWhenPausedOrWithoutAnInterval) {
  const struct {
    const char* what;
    bool paused;
    float interval;
  } cases[] = {
      {"paused", true, 0.1f},
      {"no interval", false, 0.0f},
      {"negative interval", false, -1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TGLFireFXManager frozen;
    // The burst comes before the pause and the interval are set, so there are living particles
    // that could wrongly age or move. An interval of zero or less stops them too, not only the
    // stream.
    frozen.SpawnBurst(1, 3, 1, 10);
    frozen.Paused = c.paused;
    frozen.ParticleInterval = c.interval;
    const std::vector<TParticle> before = Live(frozen);
    for (int i = 0; i < 5; ++i) Tick(frozen, 0.5);
    ExpectSameParticles(Live(frozen), before);
    EXPECT_EQ(frozen.IntervalAccumulator(), 0.0f);
  }
}

TEST_F(Fire, KeepsLivingParticlesGoingWhileDisabled) {
  fire.Disabled = true;
  // Ten intervals' worth of time, so a running stream would have emitted.
  Tick(fire, 1.0);
  EXPECT_EQ(fire.ParticleCount(), 0) << "the stream ran while disabled";
  fire.SpawnBurst(1, 3, 1, 6);
  EXPECT_EQ(fire.ParticleCount(), 6) << "a burst must ignore Disabled";
  const std::vector<TParticle> before = Live(fire);
  Tick(fire, 0.1);
  ASSERT_EQ(fire.ParticleCount(), 6);
  EXPECT_FLOAT_EQ(fire.Particle(0).timeToLive, before[0].timeToLive - 0.1f);
  EXPECT_NE(fire.Particle(0).position, before[0].position);
  // Time spent disabled is not saved up as intervals.
  EXPECT_EQ(fire.IntervalAccumulator(), 0.0f);
}

TEST_F(Fire, BurstRunsTheFireFasterWhateverItsSign) {
  // A tick under FireBurst b is a tick (1 + |b|) times as long.
  const auto run = [](float burst, double deltaTime) {
    // Seeding inside the run gives each fire the same burst and the same stream draws, leaving the
    // tick's length as the only difference.
    platform::GlobalRandom().Randomize(99);
    TGLFireFXManager f;
    f.SpawnBurst(1, 3, 1, 20);
    f.FireBurst = burst;
    for (int i = 0; i < 4; ++i) Tick(f, deltaTime);
    return Live(f);
  };
  // 0.125 x (1 + 2) = 0.375, and these numbers are exact in binary, which is what lets the
  // comparison do without a tolerance.
  const std::vector<TParticle> reference = run(0.0f, 0.375);
  for (float burst : {2.0f, -2.0f}) {
    SCOPED_TRACE(burst);
    ExpectSameParticles(run(burst, 0.125), reference);
  }
}

TEST_F(Fire, ThrowsABurstFromTheEmissionPointInAllDirections) {
  platform::TGLDummyCube anchor;
  anchor.Position().SetPoint(-1, 0.5f, 2);
  fire.SetReference(&anchor);
  fire.FireRadius = 0.5f;
  fire.FireDensity = 2;
  fire.SetMaxParticles(512);
  // Speeds from 2 to 3 and a life factor of 4. Without a count the burst fills the pool, and the
  // lives run from 0.5 x 3 x 4 = 6 to 12 s.
  fire.SpawnBurst(2, 3, 4);
  EXPECT_EQ(fire.ParticleCount(), 512);
  TVector meanDirection(0.0f);
  for (const TParticle& p : Live(fire)) {
    const float speed = glm::length(glm::vec3(p.velocity));
    EXPECT_GE(speed, 2 - 1e-5f);
    EXPECT_LE(speed, 3 + 1e-5f);
    // The radius bounds each axis on its own, so the particles start in a box around the anchor,
    // not in a ball.
    EXPECT_LE(std::fabs(p.position.x + 1), 0.5f);
    EXPECT_LE(std::fabs(p.position.y - 0.5f), 0.5f);
    EXPECT_LE(std::fabs(p.position.z - 2), 0.5f);
    EXPECT_EQ(p.position.w, 1.0f);
    EXPECT_EQ(p.velocity.w, 0.0f);
    // Half to all of ParticleLife, times the burst's factor.
    EXPECT_GE(p.timeToLive, 6.0f);
    EXPECT_LE(p.timeToLive, 12.0f);
    EXPECT_EQ(p.alpha, 2.0f);
    meanDirection += p.velocity / speed;
  }
  // Adding up 512 evenly spread unit vectors gives a mean length of around 1 / sqrt(512), or 0.04,
  // so 0.1 leaves room for chance but not for a one-sided spread.
  EXPECT_LT(glm::length(meanDirection / 512.0f), 0.1f) << "the burst leans one way";
}

TEST_F(Fire, DrawsEachBurstParticleInTheDocumentedOrder) {
  platform::TGLDummyCube anchor;
  anchor.Position().SetPoint(1, -2, 0.5f);
  fire.SetReference(&anchor);
  fire.FireRadius = 0.5f;
  fire.FireCrown = 3;  // a burst has no crown
  fire.FireDensity = 0.5f;
  fire.ParticleLife = 2;

  // Eight draws a particle: the direction x, y, z, the speed, the offset x, y, z, the life.
  platform::TRandom draws(11);
  platform::GlobalRandom().Randomize(11);
  fire.SpawnBurst(1, 3, 1.5f, 2);
  ASSERT_EQ(fire.ParticleCount(), 2);
  // The second particle goes on with the same sequence, so a draw too many or too few for the
  // first would shift its values.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    glm::dvec3 direction;
    for (int k = 0; k < 3; ++k) direction[k] = draws.Random() - 0.5;
    direction = glm::normalize(direction);
    const double speed = 1 + draws.Random() * 2;
    glm::dvec3 offset;
    for (int k = 0; k < 3; ++k) offset[k] = (2 * draws.Random() - 1) * 0.5;
    // Between half and all of 2 x 1.5, so 1.5 to 3 s.
    const double life = (0.5 * draws.Random() + 0.5) * 2 * 1.5;
    const TParticle& p = fire.Particle(i);
    ExpectNear(p.velocity, TVector(glm::vec3(direction * speed), 0), 1e-5f);
    ExpectNear(p.position, TVector(1, -2, 0.5f, 1) + TVector(glm::vec3(offset), 0), 1e-5f);
    EXPECT_NEAR(p.timeToLive, life, 1e-5);
    EXPECT_EQ(p.lifeLength, p.timeToLive);
    EXPECT_EQ(p.alpha, 0.5f);
  }
}

// A count of -1 means no limit but the pool, while 0 adds nothing. From 250 particles a burst of
// 20 gets only 6 in before the pool's 256 is reached.
TEST_F(Fire, StopsABurstAtItsCountOrAtAFullPool) {
  const struct {
    int already, count, expected;
  } cases[] = {
      {0, -1, 256}, {0, 3, 3}, {250, 20, 256}, {256, 5, 256}, {10, 0, 10},
  };
  for (const auto& c : cases) {
    TGLFireFXManager f;
    f.SpawnBurst(1, 1, 1, c.already);
    f.SpawnBurst(1, 1, 1, c.count);
    EXPECT_EQ(f.ParticleCount(), c.expected) << c.already << " then " << c.count;
  }
}

TEST_F(Fire, KeepsTheFirstParticlesWhenThePoolShrinks) {
  fire.SpawnBurst(1, 3, 1, 20);
  const std::vector<TParticle> before = Live(fire);
  fire.SetMaxParticles(5);
  ExpectSameParticles(Live(fire), {before.begin(), before.begin() + 5});
  // Raising the capacity again does not bring back the 15 particles cut off; only the burst below
  // fills the free slots.
  fire.SetMaxParticles(30);
  ExpectSameParticles(Live(fire), {before.begin(), before.begin() + 5});
  fire.SpawnBurst(1, 3, 1);
  EXPECT_EQ(fire.ParticleCount(), 30);
}

TEST_F(Fire, StartsAgainWhenAWholeColourIsAssigned) {
  const struct {
    const char* what;
    void (*assign)(TGLFireFXManager&);
  } cases[] = {
      {"inner", [](TGLFireFXManager& f) { f.SetInnerColor(platform::TGLColor(1, 0, 0, 1)); }},
      {"outer", [](TGLFireFXManager& f) { f.SetOuterColor(platform::TGLColor(0, 0, 1, 1)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TGLFireFXManager f;
    // 3.5 intervals leave one stream particle and a fraction of 0.5, so the restart has both a
    // pool and an accumulator to clear.
    Tick(f, 0.35);
    f.SpawnBurst(1, 3, 1, 10);
    // Changing a component of the colour it has is no restart.
    f.InnerColor().SetRed(0.5f);
    f.OuterColor().SetGreen(0.25f);
    EXPECT_EQ(f.ParticleCount(), 11);
    c.assign(f);
    EXPECT_EQ(f.ParticleCount(), 0);
    EXPECT_EQ(f.IntervalAccumulator(), 0.0f);
  }
}

}  // namespace
