// Particle FX managers without drawing: making particles, the per-tick step (removal by
// age, motion, swirl, friction) and the life-colour lookups the drawing uses.

#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "effects/particle_fx_manager.h"
#include "effects/particle_fx_renderer.h"
#include "effects/point_light_pfx.h"
#include "platform/application.h"
#include "platform/assert.h"
#include "platform/cadencer.h"
#include "platform/camera.h"
#include "platform/clock.h"
#include "platform/world.h"

namespace {

using effects::TGLParticle;
using effects::TGLPointLightPFXManager;
using platform::TAffineVector;
using platform::TVector;

constexpr float kTolerance = 1e-5f;

void ExpectNear(const TAffineVector& actual, const TAffineVector& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

void ExpectNear(const TVector& actual, const TVector& expected, const char* what) {
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(actual[i], expected[i], kTolerance) << what << " [" << i << "]";
}

// Overwrites the creation time that CreateParticle stamped. With the default birth at 0, a
// particle's age equals the time handed to DoProgress. The reference is good only while the
// particle stays in the manager, so tests that expect a removal must not use it afterwards.
TGLParticle& AddParticle(effects::TGLParticleFXManager& manager, TAffineVector position,
                         TAffineVector velocity, double born = 0.0) {
  TGLParticle& p = manager.CreateParticle();
  p.Position = position;
  p.Velocity = velocity;
  p.CreationTime = born;
  return p;
}

// Runs one progress step per entry of `ticks` (seconds each), from time `start`.
void Advance(effects::TGLDynamicPFXManager& manager, const std::vector<double>& ticks,
             double start = 0.0) {
  // Each step gets the time at its end, not its start: a tick of 0.5 from start 0.5 calls
  // DoProgress with {0.5, 1.0}. A second call on the same manager has to pass the time reached so
  // far, or the clock would jump back.
  double time = start;
  for (double dt : ticks) {
    time += dt;
    manager.DoProgress({dt, time});
  }
}

// Keeps the list's order, so comparing the result checks the order of the particles as well as
// which ones are left.
std::vector<std::int32_t> IDs(const effects::TGLParticleFXManager& manager) {
  std::vector<std::int32_t> ids;
  for (const auto& p : manager.Particles().List()) ids.push_back(p->ID);
  return ids;
}

TEST(ParticleManager, NumbersStampsAndAnnouncesEveryNewParticle) {
  platform::TVirtualClock clock;
  platform::TApplication app(clock);
  platform::TGLCadencer cadencer(app);
  // A time other than 0 is needed here, because 0 is also what a manager without a cadencer
  // stamps.
  clock.Advance(2.5);
  cadencer.Progress();
  TGLPointLightPFXManager m;
  m.SetCadencer(&cadencer);
  std::vector<std::pair<platform::TObject*, TGLParticle*>> announced;
  m.OnCreateParticle = [&announced](platform::TObject* sender, TGLParticle* p) {
    announced.emplace_back(sender, p);
  };
  TGLParticle& first = m.CreateParticle();
  TGLParticle& second = m.CreateParticle();
  EXPECT_EQ(first.ID, 0);
  EXPECT_EQ(second.ID, 1);
  EXPECT_EQ(first.Manager, &m);
  EXPECT_EQ(first.CreationTime, 2.5);
  EXPECT_EQ(first.EffectScale, 1.0f);
  EXPECT_EQ(first.Spin, 0.0f);
  // One call per particle, in order of creation, with the manager itself as the sender.
  EXPECT_EQ(announced, (std::vector<std::pair<platform::TObject*, TGLParticle*>>{{&m, &first},
                                                                                 {&m, &second}}));
  EXPECT_EQ(m.ParticleCount(), 2);

  // With no cadencer to ask for the time, a particle counts as born at 0.
  TGLPointLightPFXManager unclocked;
  EXPECT_EQ(unclocked.CreateParticle().CreationTime, 0.0);
}

// IDs come from a running counter, not from the list's size: after five particles are made and
// removed, the next five get 5 to 9 and the counter stands at 10. Reusing numbers would make a new
// particle look like a removed one.
TEST(ParticleManager, KeepsCountingIDsAcrossRemovals) {
  TGLPointLightPFXManager m;
  for (int i = 0; i < 5; ++i) AddParticle(m, {}, {});
  m.DoProgress({0.0, 10.0});  // all past their three seconds
  EXPECT_EQ(m.ParticleCount(), 0);
  // Born at the time already reached, so these are of age 0 rather than past their three seconds.
  for (int i = 0; i < 5; ++i) AddParticle(m, {}, {}, 10.0);
  EXPECT_EQ(IDs(m), (std::vector<std::int32_t>{5, 6, 7, 8, 9}));
  EXPECT_EQ(m.NextParticleID(), 10);
}

// The limit itself counts as too old. Of the ages 2.999, 3.0, 0.5, 3.5 and 2.0, with IDs 0 to 4,
// the particles at 3.0 and 3.5 go and IDs 0, 2 and 4 stay. The tick has no elapsed time, so only
// removal is at work.
TEST(ParticleManager, RemovesParticlesOnceTheyReachTheirMaximumAge) {
  const double now = 20.0;
  TGLPointLightPFXManager m;  // one life colour at 3 s
  const double ages[] = {2.999, 3.0, 0.5, 3.5, 2.0};
  for (double age : ages) AddParticle(m, {}, {}, now - age);
  m.DoProgress({0.0, now});
  // Survivors keep their order.
  EXPECT_EQ(IDs(m), (std::vector<std::int32_t>{0, 2, 4}));
  for (const auto& p : m.Particles().List()) EXPECT_EQ(p->Manager, &m);

  // Without life colours nothing limits the age: the maximum becomes 1e30, and a particle a
  // million seconds old survives.
  TGLPointLightPFXManager timeless;
  timeless.LifeColors().Clear();
  AddParticle(timeless, {}, {}, 0.0);
  timeless.DoProgress({0.0, 1e6});
  EXPECT_EQ(timeless.ParticleCount(), 1);
  EXPECT_EQ(timeless.MaximumAge(), 1e30f);

  TGLPointLightPFXManager longer;
  // The new entry joins the default one at 3 s, so the maximum age has to come from the later
  // entry, not the first.
  longer.LifeColors().Add().SetLifeTime(5.0f);
  EXPECT_EQ(longer.MaximumAge(), 5.0);
}

// A zero tick still removes by age and still moves CurrentTime on. The kept particle is 2 s old at
// time 3, the other exactly 3 s. Position and velocity are compared exactly, since even a rounding
// change would mean the motion step had touched them.
TEST(ParticleManager, ATickWithoutElapsedTimeMovesNothing) {
  TGLPointLightPFXManager m;
  m.Acceleration().SetVector(0.0f, -10.0f, 0.0f);
  m.Friction = 0.5f;
  TGLParticle& kept = AddParticle(m, {1, 2, 3}, {4, 5, 6}, 1.0);
  AddParticle(m, {}, {}, 0.0);  // exactly three seconds old at time 3
  m.DoProgress({0.0, 3.0});
  ASSERT_EQ(m.ParticleCount(), 1);
  EXPECT_EQ(kept.Position, TAffineVector(1, 2, 3));
  EXPECT_EQ(kept.Velocity, TAffineVector(4, 5, 6));
  EXPECT_EQ(m.CurrentTime, 3.0);
}

// The order within a step shows in the numbers. In the first half second y stays 0, because the
// old velocity has no y part, and only then does the velocity drop to -5. The second step moves y
// by -5 x 0.5 = -2.5. Accelerating first would already give -2.5 after one tick.
TEST(ParticleManager, MovesWithTheOldVelocityThenAccelerates) {
  TGLPointLightPFXManager m;
  m.Acceleration().SetVector(0.0f, -10.0f, 0.0f);
  TGLParticle& p = AddParticle(m, {0, 0, 0}, {1, 0, 0});
  Advance(m, {0.5});
  ExpectNear(p.Position, {0.5f, 0.0f, 0.0f}, "after one tick");
  ExpectNear(p.Velocity, {1.0f, -5.0f, 0.0f}, "after one tick");
  Advance(m, {0.5}, 0.5);
  ExpectNear(p.Position, {1.0f, -2.5f, 0.0f}, "after two ticks");
  ExpectNear(p.Velocity, {1.0f, -10.0f, 0.0f}, "after two ticks");
}

// Friction is the factor left after one second, so a tick of dt scales the speed by friction to
// the power dt. From speed 2 at 0.5, one second leaves 1 whether taken in one tick or ten, and two
// seconds leave 0.5. A negative factor has to be raised to 0 first, as a negative number to the
// power 0.25 has no real value.
TEST(ParticleManager, AppliesFrictionPerSecondWhateverTheTicks) {
  const struct {
    const char* what;
    float friction;
    std::vector<double> ticks;
    float speed;
  } cases[] = {
      {"one tick of a second", 0.5f, {1.0}, 1.0f},
      {"ten ticks of a tenth", 0.5f, std::vector<double>(10, 0.1), 1.0f},
      {"two ticks of a second", 0.5f, {1.0, 1.0}, 0.5f},
      {"no friction", 1.0f, {0.3, 0.7}, 2.0f},
      {"a factor of 0 stops at once", 0.0f, {0.25}, 0.0f},
      {"a negative factor counts as 0", -1.0f, {0.25}, 0.0f},
  };
  for (const auto& c : cases) {
    TGLPointLightPFXManager m;
    m.Friction = c.friction;
    TGLParticle& p = AddParticle(m, {}, {2, 0, 0});
    Advance(m, c.ticks);
    ExpectNear(p.Velocity, {c.speed, 0.0f, 0.0f}, c.what);
  }
}

// Labelled values in memory, read back in the order they were written.
class MemoryFiler : public platform::TWriter, public platform::TReader {
 public:
  using Value = std::variant<int, double, std::string, bool>;
  // Open to the tests, which check the layout by index and change single values between writing
  // and reading.
  std::vector<std::pair<std::string, Value>> values;

  void WriteInteger(std::string_view label, int v) override { Put(label, v); }
  void WriteFloat(std::string_view label, double v) override { Put(label, v); }
  void WriteString(std::string_view label, std::string_view v) override {
    // Copied into a string because the view may not outlive the call.
    Put(label, std::string(v));
  }
  void WriteBoolean(std::string_view label, bool v) override { Put(label, v); }
  int ReadInteger(std::string_view label) override { return Take<int>(label); }
  double ReadFloat(std::string_view label) override { return Take<double>(label); }
  std::string ReadString(std::string_view label) override { return Take<std::string>(label); }
  bool ReadBoolean(std::string_view label) override { return Take<bool>(label); }
  // Throws, so a refused record ends the read at once and its message can be compared in the test.
  [[noreturn]] void Fail(const std::string& message) override {
    throw std::runtime_error(message);
  }

  // The labels written, in order.
  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (const auto& [label, value] : values) labels.push_back(label);
    return labels;
  }

 private:
  void Put(std::string_view label, Value v) { values.emplace_back(std::string(label), v); }
  // Reads strictly by position: the next value must carry the label asked for and hold exactly the
  // type asked for, so an int is not accepted as a double. This catches a reader whose order or
  // types differ from the writer's.
  template <class T>
  T Take(std::string_view label) {
    if (next_ >= values.size()) Fail("nothing left for " + std::string(label));
    const auto& [stored, value] = values[next_++];
    if (stored != label || !std::holds_alternative<T>(value))
      Fail("expected " + std::string(label) + ", found " + stored);
    return std::get<T>(value);
  }
  // Index of the next value to read. Writing does not move it, and nothing rewinds it, so a record
  // can be read through once.
  std::size_t next_ = 0;
};

// The record is flat: list version and count, then nine values per particle. Two particles
// therefore give 20 values, and index 2 is the first particle's version. Spin and scale are set
// away from their defaults in the source, so that the 0 and 1 found in the copy show they were not
// carried over.
TEST(ParticleRecords, KeepIDPlaceMotionAndBirthButNotSpinOrScale) {
  TGLPointLightPFXManager source;
  AddParticle(source, {1, 2, 3}, {4, 5, 6}, 7.5);
  TGLParticle& second = AddParticle(source, {-1, 0.5f, 0}, {0, 0, -2}, 8.25);
  second.Spin = 3.0f;
  second.EffectScale = 2.0f;
  source.DoProgress({0.0, 9.0});  // removes nothing, keeps the list packed

  MemoryFiler filer;
  source.Particles().WriteToFiler(filer);
  const std::vector<std::string> particle = {"Version",    "ID",         "Position.X", "Position.Y",
                                             "Position.Z", "Velocity.X", "Velocity.Y", "Velocity.Z",
                                             "CreationTime"};
  std::vector<std::string> expected = {"Version", "Count"};
  for (int i = 0; i < 2; ++i) expected.insert(expected.end(), particle.begin(), particle.end());
  EXPECT_EQ(filer.Labels(), expected);
  EXPECT_EQ(std::get<int>(filer.values[0].second), 0);
  EXPECT_EQ(std::get<int>(filer.values[1].second), 2);
  EXPECT_EQ(std::get<int>(filer.values[2].second), 0) << "particle version";

  TGLPointLightPFXManager copy;
  AddParticle(copy, {9, 9, 9}, {}, 0.0);  // replaced by what is read
  copy.Particles().ReadFromFiler(filer);
  ASSERT_EQ(copy.ParticleCount(), 2);
  const TGLParticle& a = *copy.Particles().List()[0];
  const TGLParticle& b = *copy.Particles().List()[1];
  EXPECT_EQ(a.ID, 0);
  // Exact comparison is right here: a float widened to double and narrowed again keeps its value.
  EXPECT_EQ(a.Position, TAffineVector(1, 2, 3));
  EXPECT_EQ(a.Velocity, TAffineVector(4, 5, 6));
  EXPECT_EQ(a.CreationTime, 7.5);
  EXPECT_EQ(b.ID, 1);
  EXPECT_EQ(b.Position, TAffineVector(-1, 0.5f, 0));
  EXPECT_EQ(b.Velocity, TAffineVector(0, 0, -2));
  EXPECT_EQ(b.CreationTime, 8.25);
  EXPECT_EQ(b.Spin, 0.0f);
  EXPECT_EQ(b.EffectScale, 1.0f);
  // The manager is not part of the record, so the reader has to attach each particle to the
  // manager it is read into, not the one that wrote it.
  EXPECT_EQ(a.Manager, &copy);
  EXPECT_EQ(b.Manager, &copy);
}

// Each case spoils one value of a freshly written record: index 0 is the list version, 1 the
// count, 2 the version of the first particle. Versions above 0 are reported as newer, negative
// ones as not valid, and a count must lie within 0 to 1048576.
TEST(ParticleRecords, RefuseAnyVersionButZeroAndCountsPastTheLimit) {
  TGLPointLightPFXManager source;
  AddParticle(source, {1, 2, 3}, {}, 0.0);
  const struct {
    const char* what;
    std::size_t index;  // of the value changed
    int value;
    const char* error;
  } cases[] = {
      {"list version 1", 0, 1, "particle list version 1 is newer than this program reads (0)"},
      {"particle version 1", 2, 1, "particle version 1 is newer than this program reads (0)"},
      {"particle version -1", 2, -1, "particle version -1 is not valid"},
      {"a negative count", 1, -1, "particle count -1 is not valid (0 to 1048576)"},
      // Once reserved in full before a single particle was read: 16 GiB.
      {"a count at the top of int", 1, 2147483647,
       "particle count 2147483647 is not valid (0 to 1048576)"},
  };
  for (const auto& c : cases) {
    MemoryFiler filer;
    source.Particles().WriteToFiler(filer);
    // Assigning an int keeps the variant's type, so the reader's own range check refuses the value
    // rather than the filer's type check.
    filer.values[c.index].second = c.value;
    TGLPointLightPFXManager copy;
    AddParticle(copy, {9, 9, 9}, {}, 0.0);
    try {
      copy.Particles().ReadFromFiler(filer);
      ADD_FAILURE() << c.what << " was read";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.error) << c.what;
    }
    // The bad particle version only comes to light after a valid list header, so the old particles
    // may not be dropped until the whole record has been read.
    ASSERT_EQ(copy.ParticleCount(), 1) << c.what << ": a refused record leaves the list";
    EXPECT_EQ(copy.Particles().List()[0]->Position, TAffineVector(9, 9, 9)) << c.what;
  }
}

// The renderer's scene, drawn last through a camera at (0, 0, 10): the swirl turns about
// the axis from the spin centre towards that camera.
class SwirlTest : public ::testing::Test {
 protected:
  SwirlTest() {
    camera.Position().SetPoint(0.0f, 0.0f, 10.0f);
    world.CurrentCamera = &camera;
    m.SetRenderer(&renderer);
  }
  // Declared before the renderer and camera, which are references to children of this world, and
  // before the manager, which is destroyed first and so never outlives the renderer it was given.
  platform::TGLWorld world;
  effects::TGLParticleFXRenderer& renderer =
      world.Objects().AddNewChild<effects::TGLParticleFXRenderer>();
  platform::TGLCamera& camera = world.Objects().AddNewChild<platform::TGLCamera>();
  TGLPointLightPFXManager m;
};

// Spin is in radians per second, so half of pi over one second is a quarter turn. The particle has
// no velocity of its own: the swirl alone carries it from (1, 0) to (0, -1). The velocity
// afterwards, (-1, -1), equals that displacement, so the swirl also feeds the motion of later
// steps.
TEST_F(SwirlTest, TurnsASpinningParticleClockwiseAsTheCameraSeesIt) {
  TGLParticle& p = AddParticle(m, {1, 0, 0}, {0, 0, 0});
  p.Spin = std::numbers::pi_v<float> / 2.0f;
  Advance(m, {1.0});
  // A quarter turn from +x goes to -y when +y is up and +x right.
  ExpectNear(p.Position, {0.0f, -1.0f, 0.0f}, "spinning particle");
  ExpectNear(p.Velocity, {-1.0f, -1.0f, 0.0f}, "spinning particle");
}

TEST_F(SwirlTest, TurnsAboutTheSpinCentre) {
  m.SpinCenter = {5.0f, 0.0f, 0.0f};
  TGLParticle& p = AddParticle(m, {6, 0, 0}, {0, 0, 0});
  p.Spin = std::numbers::pi_v<float> / 2.0f;
  // Placed straight above the spin centre to keep the axis along z. Seen from (0, 0, 10) the axis
  // would lean along (-5, 0, 10) and the particle would leave the plane z = 0.
  camera.Position().SetPoint(5.0f, 0.0f, 10.0f);
  Advance(m, {1.0});
  ExpectNear(p.Position, {5.0f, -1.0f, 0.0f}, "around (5, 0, 0)");
}

// Two separate reasons for going straight: a spin of 0, and no renderer to supply a camera and so
// an axis. Both particles move only by their velocity, from x = 1 to x = 2 in one second.
TEST_F(SwirlTest, LeavesStillParticlesAndManagersWithoutRendererStraight) {
  TGLParticle& still = AddParticle(m, {1, 0, 0}, {1, 0, 0});
  TGLPointLightPFXManager unrendered;
  TGLParticle& spinning = AddParticle(unrendered, {1, 0, 0}, {1, 0, 0});
  spinning.Spin = 1.0f;
  Advance(m, {1.0});
  Advance(unrendered, {1.0});
  ExpectNear(still.Position, {2.0f, 0.0f, 0.0f}, "no spin");
  ExpectNear(spinning.Position, {2.0f, 0.0f, 0.0f}, "no renderer");
  ExpectNear(spinning.Velocity, {1.0f, 0.0f, 0.0f}, "no renderer");
}

// The life-coloured layer alone; its drawing hooks draw nothing.
class LifeColoredManager : public effects::TGLLifeColoredPFXManager {
 public:
  INTRO_COMPONENT_CLASS(LifeColoredManager)
  GLenum TextureTarget() const override { return 0; }
  void BeginBatch(platform::TRenderContextInfo&) override {}
  void DrawParticle(platform::TRenderContextInfo&, const TGLParticle&) override {}
  void EndBatch(platform::TRenderContextInfo&) override {}

  // Life colours at these times, with these inner colours.
  void SetEntries(const std::vector<std::pair<float, TVector>>& entries) {
    // Removes the default entry at 3 s, which would otherwise take part in the lookups.
    LifeColors().Clear();
    for (const auto& [lifeTime, inner] : entries) {
      effects::TPFXLifeColor& color = LifeColors().Add();
      color.SetLifeTime(lifeTime);
      color.ColorInner().SetColor(inner);
    }
  }
  // Lookups are valid only between Prepare and Finish, and entries are set before Prepare.
  void Prepare() { PrepareRendering(rci); }
  void Finish() { FinishRendering(rci); }

 private:
  platform::TRenderContextInfo rci;
};

const TVector kWhite(1, 1, 1, 1);
const TVector kRed(1, 0, 0, 1);
const TVector kGreen(0, 1, 0, 1);
const TVector kBlue(0, 0, 1, 1);

// The manager's own colour acts as an entry at age 0. At 0.5, halfway from white to red at 1 s,
// the result is (1, 0.5, 0.5). Past the last entry the final pair is extended without clamping: at
// 3.5 the factor between green at 2 s and blue at 3 s is 1.5, giving green -0.5 and blue 1.5. With
// no entries the manager's colour holds at every age.
TEST(LifeColorLookup, InterpolatesTheColoursBetweenTheEntriesAroundAnAge) {
  const std::vector<std::pair<float, TVector>> three = {
      {1.0f, kRed}, {2.0f, kGreen}, {3.0f, kBlue}};
  const struct {
    const char* what;
    std::vector<std::pair<float, TVector>> entries;
    float age;
    TVector inner;
  } cases[] = {
      {"one entry, halfway", {{3.0f, TVector(0.0f)}}, 1.5f, {0.5f, 0.5f, 0.5f, 0.5f}},
      {"one entry, at birth", {{3.0f, TVector(0.0f)}}, 0.0f, kWhite},
      {"one entry, at its time", {{3.0f, TVector(0.0f)}}, 3.0f, TVector(0.0f)},
      {"three entries, between the first two", three, 1.5f, {0.5f, 0.5f, 0.0f, 1.0f}},
      {"three entries, at the first", three, 1.0f, kRed},
      {"three entries, before the first", three, 0.5f, {1.0f, 0.5f, 0.5f, 1.0f}},
      {"three entries, between the last two", three, 2.5f, {0.0f, 0.5f, 0.5f, 1.0f}},
      {"three entries, past the last", three, 3.5f, {0.0f, -0.5f, 1.5f, 1.0f}},
      {"no entries", {}, 2.0f, kWhite},
  };
  for (const auto& c : cases) {
    LifeColoredManager m;
    m.ColorInner().SetColor(kWhite);
    m.ColorOuter().SetColor(kBlue);
    m.SetEntries(c.entries);
    m.Prepare();
    ExpectNear(m.InnerColorAt(c.age), c.inner, c.what);
    TVector inner, outer;
    m.ColorsAt(c.age, inner, outer);
    // The combined lookup must agree bit for bit with the two single ones, so callers can use
    // either.
    EXPECT_EQ(inner, m.InnerColorAt(c.age)) << c.what;
    EXPECT_EQ(outer, m.OuterColorAt(c.age)) << c.what;
    m.Finish();
  }
}

TEST(LifeColorLookup, FadesTheOuterColourLikeTheInnerOne) {
  LifeColoredManager m;  // the default: one entry at 3 s, transparent black
  m.ColorOuter().SetColor(1.0f, 0.25f, 0.0f, 1.0f);
  m.Prepare();
  ExpectNear(m.OuterColorAt(1.5f), {0.5f, 0.125f, 0.0f, 0.5f}, "halfway");
  m.Finish();
}

// The colour is changed after Prepare and still shows, so Prepare must not keep a copy of the
// manager's colours.
TEST(LifeColorLookup, ReadsTheManagersColoursAtDrawingTime) {
  LifeColoredManager m;
  m.Prepare();
  m.ColorInner().SetColor(kRed);
  ExpectNear(m.InnerColorAt(0.0f), kRed, "recoloured during the pass");
  m.Finish();
}

TEST(LifeColorLookup, FollowsLifeTimesChangedBetweenPasses) {
  LifeColoredManager m;
  m.SetEntries({{1.0f, kRed}, {2.0f, kGreen}});
  m.Prepare();
  ExpectNear(m.InnerColorAt(1.5f), {0.5f, 0.5f, 0.0f, 1.0f}, "first pass");
  m.Finish();
  m.LifeColors().Items(1).SetLifeTime(3.0f);
  m.Prepare();
  ExpectNear(m.InnerColorAt(1.5f), {0.75f, 0.25f, 0.0f, 1.0f}, "second pass");
  m.Finish();
}

// A lookup of one life-colour value at an age: the entries as (LifeTime, value) and what the
// lookup answers there (nothing where no entry around the age sets the value).
struct TLookupCase {
  const char* what;
  std::vector<std::pair<float, float>> entries;
  float age;
  std::optional<float> expected;
};

// Runs each case on a manager holding only its entries, each value given by `set`, and looks
// it up with `at`.
void ExpectLookups(std::initializer_list<TLookupCase> cases,
                   void (effects::TPFXLifeColor::*set)(float),
                   std::optional<float> (LifeColoredManager::*at)(float) const) {
  for (const TLookupCase& c : cases) {
    SCOPED_TRACE(c.what);
    LifeColoredManager m;
    m.LifeColors().Clear();
    for (const auto& [lifeTime, value] : c.entries) {
      effects::TPFXLifeColor& color = m.LifeColors().Add();
      color.SetLifeTime(lifeTime);
      (color.*set)(value);
    }
    m.Prepare();
    const std::optional<float> got = (m.*at)(c.age);
    // Stops the remaining cases on a mismatch. Past this point both optionals are filled or both
    // empty, so checking one is enough before reading both.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      EXPECT_NEAR(*got, *c.expected, kTolerance);
    }
    m.Finish();
  }
}

// Birth counts as scale 1. A lone entry of 3 at 2 s gives 1 + 2 x 0.5 = 2 at age 1, and going from
// 3 at 1 s to 1 at 2 s gives 2.5 at 1.25. Where both neighbours are 1 the answer is empty, even if
// a later entry scales.
TEST(LifeColorLookup, GivesASizeOnlyWhereAnEntryAroundTheAgeScales) {
  ExpectLookups(
      {
          {"all entries at 1", {{1.0f, 1.0f}, {2.0f, 1.0f}}, 1.5f, std::nullopt},
          {"one entry, from 1", {{2.0f, 3.0f}}, 1.0f, 2.0f},
          {"between a plain and a scaling entry", {{1.0f, 1.0f}, {2.0f, 3.0f}}, 1.5f, 2.0f},
          {"before a plain first entry", {{1.0f, 1.0f}, {2.0f, 3.0f}}, 0.5f, std::nullopt},
          {"between a scaling and a plain entry", {{1.0f, 3.0f}, {2.0f, 1.0f}}, 1.25f, 2.5f},
          {"no entries", {}, 1.0f, std::nullopt},
      },
      &effects::TPFXLifeColor::SetSizeScale, &LifeColoredManager::SizeScaleAt);
}

// With the entry at 2 s and an angle of pi, age 1 gives half of it, a quarter turn. Corner 0 lies
// at (1, 1) from the centre, turns to (-1, 1) and so lands on (0, 1).
TEST(LifeColorLookup, TurnsTheQuadFromNoTurnAtBirth) {
  const float pi = std::numbers::pi_v<float>;
  LifeColoredManager m;
  m.LifeColors().Items(0).SetLifeTime(2.0f);
  const effects::TQuadCorners square = {TAffineVector(2, 1, 0), TAffineVector(0, 1, 0),
                                        TAffineVector(0, -1, 0), TAffineVector(2, -1, 0)};
  const TAffineVector centre(1, 0, 0);
  const TAffineVector towardsViewer(0, 0, 1);

  m.Prepare();
  effects::TQuadCorners quad = square;
  m.RotateQuad(quad, 1.0f, centre, towardsViewer);
  // Compared exactly: with no turn the corners must stay untouched, and the same quad serves as
  // the starting point for the turn below.
  EXPECT_EQ(quad, square) << "no entry turns";
  EXPECT_FALSE(m.RotateAngleAt(1.0f));
  m.Finish();

  m.LifeColors().Items(0).SetRotateAngle(pi);
  // A new pass is needed for the changed angle to be taken up.
  m.Prepare();
  ASSERT_TRUE(m.RotateAngleAt(1.0f));
  EXPECT_NEAR(*m.RotateAngleAt(1.0f), pi / 2.0f, kTolerance);
  m.RotateQuad(quad, 1.0f, centre, towardsViewer);
  // A quarter turn counter-clockwise about the centre.
  ExpectNear(quad[0], {0.0f, 1.0f, 0.0f}, "corner 0");
  ExpectNear(quad[1], {0.0f, -1.0f, 0.0f}, "corner 1");
  ExpectNear(quad[2], {2.0f, -1.0f, 0.0f}, "corner 2");
  ExpectNear(quad[3], {2.0f, 1.0f, 0.0f}, "corner 3");
  m.Finish();
}

// Birth counts as angle 0, so a first entry of 1 at 2 s gives 0.5 at age 1, while a first entry of
// 0 gives nothing before it. Between 1 at 1 s and 3 at 3 s, age 2.5 is three quarters of the way:
// 1 + 2 x 0.75 = 2.5.
TEST(LifeColorLookup, GivesATurnOnlyWhereAnEntryAroundTheAgeTurns) {
  ExpectLookups(
      {
          {"no entry turns", {{1.0f, 0.0f}, {2.0f, 0.0f}}, 1.5f, std::nullopt},
          {"between a still and a turning entry", {{1.0f, 0.0f}, {2.0f, 2.0f}}, 1.5f, 1.0f},
          {"between two turning entries", {{1.0f, 1.0f}, {3.0f, 3.0f}}, 2.5f, 2.5f},
          {"between a turning and a still entry", {{1.0f, 2.0f}, {2.0f, 0.0f}}, 1.25f, 1.5f},
          {"before a still first entry", {{1.0f, 0.0f}, {2.0f, 2.0f}}, 0.5f, std::nullopt},
          {"before a turning first entry", {{2.0f, 1.0f}, {3.0f, 1.0f}}, 1.0f, 0.5f},
      },
      &effects::TPFXLifeColor::SetRotateAngle, &LifeColoredManager::RotateAngleAt);
}

// Checked on both sides of a pass: before the first Prepare, and after Finish, which must end the
// validity of what Prepare set up. The failed assertion arrives as an exception.
TEST(LifeColorLookup, RefusesLookupsOutsideARenderingPass) {
  LifeColoredManager m;
  EXPECT_THROW(m.InnerColorAt(1.0f), platform::AssertionFailure);
  m.Prepare();
  EXPECT_NO_THROW(m.InnerColorAt(1.0f));
  m.Finish();
  EXPECT_THROW(m.SizeScaleAt(1.0f), platform::AssertionFailure);
}

}  // namespace
