// The particle pool's settings, its copies, and how it progresses and draws its children:
// the template (child 0) is never progressed or drawn, particles are.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "effects/particles.h"
#include "platform/offscreen_context.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace {

using effects::TGLParticles;

// A scene object that notes when it is progressed or drawn.
class Probe : public platform::TGLBaseSceneObject {
 public:
  INTRO_SCENE_CLASS(Probe)
  Probe() = default;
  // The log is borrowed, not owned, and has to outlive the probe. With a null log the probe stays
  // silent.
  Probe(std::string name, std::vector<std::string>* log)
      : TGLBaseSceneObject(std::move(name)), log_(log) {
    ObjectStyle |= platform::osDirectDraw;  // every draw reaches BuildList
  }
  void DoProgress(const platform::TProgressTimes& times) override {
    if (log_) log_->push_back("progress " + Name());
    // Passing the call on keeps the normal progress of a scene object, so a probe in the tree
    // differs from a plain one only by its note.
    TGLBaseSceneObject::DoProgress(times);
  }
  // Notes the call and issues no GL commands, so the order in the log is all that a draw leaves
  // behind.
  void BuildList(platform::TRenderContextInfo&) override {
    if (log_) log_->push_back("draw " + Name());
  }

 private:
  std::vector<std::string>* log_ = nullptr;
};

// A behaviour and an effect that note their progress.
class ProbeBehaviour : public platform::TGLBehaviour {
 public:
  INTRO_XITEM_CLASS(ProbeBehaviour)
  void WriteToFiler(platform::TWriter&) const override {}
  void ReadFromFiler(platform::TReader&) override {}
  void DoProgress(const platform::TProgressTimes&) override {
    if (log) log->push_back("behaviour");
  }
  // Set by the test before the object is handed over to the pool; while it is null nothing is
  // noted.
  std::vector<std::string>* log = nullptr;
};

class ProbeEffect : public platform::TGLObjectPostEffect {
 public:
  INTRO_XITEM_CLASS(ProbeEffect)
  void WriteToFiler(platform::TWriter&) const override {}
  void ReadFromFiler(platform::TReader&) override {}
  void DoProgress(const platform::TProgressTimes&) override {
    if (log) log->push_back("effect");
  }
  std::vector<std::string>* log = nullptr;
};

TEST(Particles, StartsWithTheDocumentedDefaults) {
  const TGLParticles pool;
  EXPECT_EQ(pool.CubeSize(), 1.0f);
  EXPECT_EQ(pool.EdgeColor().Color(), platform::TVector(1, 1, 1, 1));
  EXPECT_FALSE(pool.VisibleAtRunTime());
  EXPECT_EQ(pool.ParticlePoolSize(), 0);
  EXPECT_TRUE(pool.ObjectStyle & platform::osDirectDraw);
  EXPECT_TRUE(pool.ObjectStyle & platform::osNoVisibilityCulling);
}

TEST(Particles, KeepsANegativePoolSizeAsZero) {
  // The cases run on one pool, so 7 after -5 also shows that a refused negative value does not
  // affect later settings.
  const struct { int set, stored; } cases[] = {{2, 2}, {-5, 0}, {7, 7}, {0, 0}};
  TGLParticles pool;
  for (const auto& c : cases) {
    pool.SetParticlePoolSize(c.set);
    EXPECT_EQ(pool.ParticlePoolSize(), c.stored) << c.set;
  }
}

TEST(Particles, TellTheSceneOfASettingThatChanges) {
  platform::TGLWorld world;
  auto& pool = world.Objects().AddNewChild<TGLParticles>();
  int notices = 0;
  // The address of the counter serves as the listener's key, and the same address is needed to
  // remove it again.
  world.AddChangeListener(&notices, [&notices] { ++notices; });
  const struct {
    const char* what;
    void (*change)(TGLParticles&);
    int notices;
  } cases[] = {
      {"the same cube size", [](TGLParticles& p) { p.SetCubeSize(1.0f); }, 0},
      {"another cube size", [](TGLParticles& p) { p.SetCubeSize(2.0f); }, 1},
      {"the same run-time flag", [](TGLParticles& p) { p.SetVisibleAtRunTime(false); }, 0},
      {"another run-time flag", [](TGLParticles& p) { p.SetVisibleAtRunTime(true); }, 1},
      {"another edge colour", [](TGLParticles& p) { p.EdgeColor().SetColor(1, 0, 0, 1); }, 1},
  };
  for (const auto& c : cases) {
    notices = 0;
    c.change(pool);
    EXPECT_EQ(notices, c.notices) << c.what;
  }
  EXPECT_EQ(pool.CubeSize(), 2.0f);
  EXPECT_TRUE(pool.VisibleAtRunTime());
  // Locals are destroyed in reverse order, so the counter goes before the world. The listener
  // refers to the counter and must be gone by then.
  world.RemoveChangeListener(&notices);
}

TEST(Particles, CopyTheirSettingsAndParticleEventsFromAnotherPool) {
  std::vector<std::string> events;
  TGLParticles source;
  source.SetCubeSize(2.5f);
  source.EdgeColor().SetColor(1.0f, 0.0f, 0.0f, 1.0f);
  source.SetVisibleAtRunTime(true);
  source.SetParticlePoolSize(3);
  source.OnActivateParticle = [&events](platform::TObject*, platform::TGLBaseSceneObject*) {
    events.push_back("activate");
  };
  source.OnBeforeRenderParticles = [&events](platform::TObject*, platform::TRenderContextInfo&) {
    events.push_back("before render");
  };
  source.Position().SetPoint(1.0f, 2.0f, 3.0f);
  TGLParticles copy;
  copy.Assign(source);
  EXPECT_EQ(copy.CubeSize(), 2.5f);
  EXPECT_EQ(copy.EdgeColor().Color(), platform::TVector(1, 0, 0, 1));
  EXPECT_TRUE(copy.VisibleAtRunTime());
  EXPECT_EQ(copy.ParticlePoolSize(), 3);
  EXPECT_EQ(copy.Position().AsVector(), platform::TVector(1, 2, 3, 1));
  // Asserted rather than just expected, because the next line calls it.
  ASSERT_TRUE(copy.OnActivateParticle);
  copy.OnActivateParticle(&copy, nullptr);
  EXPECT_EQ(events, std::vector<std::string>{"activate"});
  // Only the particle events travel with Assign. The render event stays behind, although the
  // source has one set.
  EXPECT_FALSE(copy.OnBeforeRenderParticles);
}

TEST(Particles, ProgressTheirParticlesLastFirstButNeverTheTemplate) {
  std::vector<std::string> log;
  TGLParticles pool;
  pool.AddNewChild<Probe>("template", &log);
  pool.AddNewChild<Probe>("first", &log);
  pool.AddNewChild<Probe>("second", &log);
  auto behaviour = std::make_unique<ProbeBehaviour>();
  behaviour->log = &log;
  pool.Behaviours().Add(std::move(behaviour));
  auto effect = std::make_unique<ProbeEffect>();
  effect->log = &log;
  // The effect is added so that its absence from the expected log shows that the pool's DoProgress
  // does not reach its effects.
  pool.Effects().Add(std::move(effect));
  pool.OnProgress = [&log](platform::TObject*, double, double) { log.push_back("OnProgress"); };
  pool.DoProgress({0.1, 1.0});
  // Children run from the last index down to 1, leaving out the template at 0. The pool's own
  // behaviours follow, and its OnProgress event comes last.
  EXPECT_EQ(log, (std::vector<std::string>{"progress second", "progress first", "behaviour",
                                           "OnProgress"}));
}

TEST(Particles, LetAParticleRemoveItselfDuringItsProgress) {
  std::vector<std::string> log;
  TGLParticles pool;
  pool.AddNewChild<Probe>("template", &log);
  pool.AddNewChild<Probe>("first", &log);
  auto& second = pool.AddNewChild<platform::TGLSprite>("second");
  pool.AddNewChild<Probe>("third", &log);
  second.OnProgress = [&pool, &log](platform::TObject* sender, double, double) {
    log.push_back("second goes");
    // Going from last to first is what makes this work. Removing index 2 moves "third" down from 3
    // to 2, but it has had its turn, and "first" is still found at index 1. Counting upwards, the
    // child after the removed one would be skipped.
    pool.Remove(static_cast<platform::TGLBaseSceneObject*>(sender));
  };
  pool.DoProgress({0.1, 1.0});
  EXPECT_EQ(log, (std::vector<std::string>{"progress third", "second goes", "progress first"}));
  // The template, "first" and "third" remain.
  EXPECT_EQ(pool.Count(), 3);
}

class ParticlesDrawing : public ::testing::Test {
 protected:
  platform::TGLOffscreenContext context{64, 64};
  platform::TGLStateCache states;
  // Filled by a lambda so that the context is ready before a test body starts. It takes the
  // address of the state cache, which is therefore declared above it.
  platform::TRenderContextInfo rci = [this] {
    platform::TRenderContextInfo info;
    info.viewPortWidth = 64;
    info.viewPortHeight = 64;
    info.GLStates = &states;
    return info;
  }();
};

TEST_F(ParticlesDrawing, DrawsTheParticlesButNotTheTemplate) {
  std::vector<std::string> log;
  TGLParticles pool;
  pool.OnBeforeRenderParticles = [&log](platform::TObject*, platform::TRenderContextInfo&) {
    log.push_back("before");
  };
  pool.OnAfterRenderParticles = [&log](platform::TObject*, platform::TRenderContextInfo&) {
    log.push_back("after");
  };
  pool.AddNewChild<Probe>("template", &log);
  // A pool holding nothing but its template still fires both render events, so handlers cannot
  // take a call to mean that particles exist.
  pool.Render(rci);
  EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));

  log.clear();
  pool.AddNewChild<Probe>("first", &log);
  pool.AddNewChild<Probe>("second", &log);
  pool.Render(rci);
  // Drawing goes from the first particle to the last, the opposite of the order in which they
  // progress.
  EXPECT_EQ(log, (std::vector<std::string>{"before", "draw first", "draw second", "after"}));

  // In design mode the template shows too. The pool's own edge cube is left out here: the
  // software rasteriser keeps what it allocates for stippled lines past the context's end.
  log.clear();
  // Changes only this test's context, since every test gets a fresh fixture.
  rci.designMode = true;
  // DoRender is called directly because it lets the caller turn off the pool's own drawing and
  // keep that of its children. The two events still enclose the children.
  pool.DoRender(rci, /*renderSelf=*/false, /*renderChildren=*/true);
  EXPECT_EQ(log, (std::vector<std::string>{"before", "draw template", "draw first", "draw second",
                                           "after"}));
}

}  // namespace
