/*
 * Checks how the cadencer turns clock time into progress calls, and how TGLFrameSteps turns frame
 * times into whole steps. The cadencer tests share a fixture with a virtual clock, an application
 * and a log; scene objects and components append their names to that log, so call order is
 * compared as a list of strings. Time moves when a test advances the clock or a tick sleeps.
 * Calling Progress steps the cadencer directly, while ProcessMessages runs its posted ticks. The
 * frame step tests need no fixture and pass times straight in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/assert.h"
#include "platform/cadencer.h"
#include "platform/dummy_cube.h"
#include "platform/world.h"

namespace {

using platform::TApplication;
using platform::TGLCadencer;
using platform::TGLWorld;
using platform::TProgressTimes;
using platform::TVirtualClock;

// Points at the running fixture's log from SetUp to TearDown, since the logging classes are not
// handed one. It is null otherwise, so nothing that logs may progress outside a CadencerTest.
std::vector<std::string>* g_log = nullptr;

class LoggingBehaviour : public platform::TGLBehaviour {
 public:
  INTRO_XITEM_CLASS(LoggingBehaviour)
  void DoProgress(const TProgressTimes&) override { g_log->push_back(label + ".behaviour"); }
  void WriteToFiler(platform::TWriter&) const override {}
  void ReadFromFiler(platform::TReader&) override {}
  std::string label;
};

class LoggingEffect : public platform::TGLObjectPostEffect {
 public:
  INTRO_XITEM_CLASS(LoggingEffect)
  void DoProgress(const TProgressTimes&) override { g_log->push_back(label + ".effect"); }
  void WriteToFiler(platform::TWriter&) const override {}
  void ReadFromFiler(platform::TReader&) override {}
  std::string label;
};

class LoggingComponent : public platform::TGLCadencedComponent {
 public:
  INTRO_COMPONENT_CLASS(LoggingComponent)
  using TGLCadencedComponent::TGLCadencedComponent;
  void DoProgress(const TProgressTimes& t) override {
    g_log->push_back(Name());
    last = t;
  }
  TProgressTimes last;
};

platform::TGLDummyCube& AddLogged(platform::TGLBaseSceneObject& parent, const std::string& name) {
  auto& o = parent.AddNewChild<platform::TGLDummyCube>(name);
  auto behaviour = std::make_unique<LoggingBehaviour>();
  behaviour->label = name;
  o.Behaviours().Add(std::move(behaviour));
  auto effect = std::make_unique<LoggingEffect>();
  effect->label = name;
  o.Effects().Add(std::move(effect));
  // The name is captured by value: the handler runs after the argument, often a temporary string,
  // is gone.
  o.OnProgress = [name](platform::TObject*, double, double) {
    g_log->push_back(name + ".OnProgress");
  };
  return o;
}

class CadencerTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  std::vector<std::string> log;
  // Members are built in this order, so the clock exists before the application that is
  // constructed on it.
  TVirtualClock clock;
  TApplication app{clock};
};

TEST_F(CadencerTest, ProgressVisitsTheTreeThenSubscribersThenOnProgress) {
  TGLWorld world;
  auto& a = AddLogged(world.Objects(), "a");
  AddLogged(a, "a1");
  AddLogged(a, "a2");
  AddLogged(world.Objects(), "b");
  TGLCadencer cadencer(app);
  cadencer.SetScene(&world);
  LoggingComponent first(std::string("manager1"));
  LoggingComponent second(std::string("manager2"));
  first.SetCadencer(&cadencer);
  second.SetCadencer(&cadencer);
  cadencer.OnProgress = [&](platform::TObject*, double, double) {
    log.push_back("cadencer.OnProgress");
  };

  // Time has to pass first, or the scene pass would be skipped and only the subscribers and the
  // final handler would log.
  clock.Advance(0.25);
  cadencer.Progress();

  const std::vector<std::string> expected = {
      // Children last-first, each object's children before its own steps.
      "b.behaviour", "b.effect", "b.OnProgress",
      "a2.behaviour", "a2.effect", "a2.OnProgress",
      "a1.behaviour", "a1.effect", "a1.OnProgress",
      "a.behaviour", "a.effect", "a.OnProgress",
      "manager1", "manager2", "cadencer.OnProgress"};
  // Subscribers run in the order they joined, manager1 then manager2, unlike the children of an
  // object.
  EXPECT_EQ(log, expected);
  EXPECT_DOUBLE_EQ(first.last.deltaTime, 0.25);
  EXPECT_DOUBLE_EQ(first.last.newTime, 0.25);
}

TEST_F(CadencerTest, NoElapsedTimeSkipsOnlyTheScenePass) {
  TGLWorld world;
  AddLogged(world.Objects(), "a");
  TGLCadencer cadencer(app);
  cadencer.SetScene(&world);
  LoggingComponent manager(std::string("manager"));
  manager.SetCadencer(&cadencer);
  cadencer.Progress();  // no time has passed since the clock was made
  // Subscribers are still called when no time has passed, with a deltaTime of 0, so they must cope
  // with a zero step.
  EXPECT_EQ(log, (std::vector<std::string>{"manager"}));
  EXPECT_DOUBLE_EQ(manager.last.deltaTime, 0.0);
}

TEST_F(CadencerTest, DisablingFreezesTimeAndResumingDoesNotCountThePause) {
  clock.Advance(5.0);  // the clock's time starts at 0 when it is made, whatever the hour
  TGLCadencer cadencer(app);
  clock.Advance(1.0);
  cadencer.Progress();
  EXPECT_DOUBLE_EQ(cadencer.CurrentTime(), 1.0);

  cadencer.SetEnabled(false);
  clock.Advance(10.0);
  // Asked during the pause, the time stays at 1.0 although the clock has moved on by 10. After
  // resuming, only the last 0.5 is added, giving 1.5.
  EXPECT_DOUBLE_EQ(cadencer.GetCurrentTime(), 1.0);
  cadencer.SetEnabled(true);
  clock.Advance(0.5);
  cadencer.Progress();
  EXPECT_DOUBLE_EQ(cadencer.CurrentTime(), 1.5);
}

// Timer events and repaints come only when no posted message waits, and the clock always
// has its next tick posted: so they are dispatched inside a tick, after its sleep and before
// its progress.
TEST_F(CadencerTest, TickSleepsThenDispatchesMessagesThenProgresses) {
  TGLCadencer cadencer(app);
  // The sleep is what moves the virtual clock here, as nothing calls Advance: each tick takes 1
  // ms, which also makes the 1 ms timer due once per tick.
  cadencer.SleepLength = 1;
  platform::TTimer timer(app);
  timer.SetInterval(1);
  const auto ms = [](double seconds) { return std::to_string(std::lround(seconds * 1000)); };
  timer.OnTimer = [&](platform::TObject*) { log.push_back("timer at " + ms(clock.Now())); };
  int progresses = 0;
  cadencer.OnProgress = [&](platform::TObject*, double, double newTime) {
    log.push_back("progress at " + ms(newTime));
    // Disabling from inside the handler must also stop the tick that would follow, which the third
    // ProcessMessages call checks.
    if (++progresses == 2) cadencer.SetEnabled(false);
  };
  app.ProcessMessages();  // one tick: the re-posted one waits for the next call
  EXPECT_EQ(log, (std::vector<std::string>{"timer at 1", "progress at 1"}));
  app.ProcessMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"timer at 1", "progress at 1", "timer at 2",
                                           "progress at 2"}));
  app.ProcessMessages();
  EXPECT_EQ(log.size(), 4u);  // disabled: no more ticks
}

TEST_F(CadencerTest, ADisabledClockPostsNoTicks) {
  TGLCadencer cadencer(app);
  int progresses = 0;
  cadencer.OnProgress = [&](platform::TObject*, double, double) { ++progresses; };
  // A new cadencer is already enabled, as the tick test relies on, so it must be switched off
  // before the first messages are processed.
  cadencer.SetEnabled(false);
  app.ProcessMessages();
  EXPECT_EQ(progresses, 0);
}

TEST_F(CadencerTest, ASubscriberLeavesWhenDestroyed) {
  TGLCadencer cadencer(app);
  {
    // The inner block ends the component's life before the cadencer's. If its destructor left the
    // subscription behind, Progress would call a dead object.
    LoggingComponent manager(std::string("gone"));
    manager.SetCadencer(&cadencer);
  }
  clock.Advance(0.1);
  cadencer.Progress();
  EXPECT_TRUE(log.empty());
}

// Frames given as the gaps between them, in milliseconds (the first frame comes at 0); the
// steps each frame is owed.
TEST(FrameStepsTest, LateFramesCatchUpOneStepPerSlotUpToTheCap) {
  struct TCase {
    std::string name;
    std::vector<double> gaps;
    std::vector<int> steps;
    bool strict = false;
  };
  const double slot = 1000.0 / 60;
  // A slot is about 16.67 ms and the default cap is 6 steps, or 100 ms. At 25 ms a frame, 1.5
  // slots have passed, then 3, 4.5 and 6, so the steps are 1, 2, 1, 2 after the first frame's 1. A
  // gap of 120 ms is 7.2 slots: 6 steps run and the rest is dropped, so the next 50 ms gives just
  // 3.
  const std::vector<TCase> cases = {
      {"60 a second", {slot, slot, slot, slot}, {1, 1, 1, 1, 1}},
      {"60 a second with jitter", {16.2, 17.1, 16.4, 17.0, 16.0, 17.3}, {1, 1, 1, 1, 1, 1, 1}},
      {"frames of 50 ms", {50, 50, 50, 50}, {1, 3, 3, 3, 3}},
      {"frames of 25 ms", {25, 25, 25, 25}, {1, 1, 2, 1, 2}},
      {"one dropped frame", {slot, 2 * slot, slot}, {1, 1, 2, 1}},
      {"faster than 60", {8, 8, 8, 8}, {1, 1, 1, 1, 1}},
      {"fast, then late: no credit from the fast stretch", {8, 8, 8, 8, 8, 8, 50}, {1, 1, 1, 1, 1, 1, 1, 3}},
      {"a long stall is capped and not made up later", {1000, slot, slot}, {1, 6, 1, 1}},
      {"just at the cap", {100, 100}, {1, 6, 6}},
      {"just past the cap", {120, 50}, {1, 6, 3}},
      {"no time passed", {0, 0}, {1, 1, 1}},
      {"strict: one a frame however late", {50, 1000, 8}, {1, 1, 1, 1}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::TGLFrameSteps steps;
    steps.Strict = c.strict;
    std::vector<int> due{steps.StepsDue(12.5)};  // the clock's time line need not start at 0
    double ms = 0;
    for (double gap : c.gaps) {
      ms += gap;
      due.push_back(steps.StepsDue(12.5 + ms / 1000));
    }
    EXPECT_EQ(due, c.steps);
  }
}

// Over a long run of late frames the steps add up to the slots that passed: none is lost
// or doubled by rounding.
TEST(FrameStepsTest, LateFramesAddUpToTheTimePassed) {
  // The gaps run from 1.2 to 4.2 slots, so neither the minimum of one step nor the cap of six
  // disturbs the sum.
  for (double gap : {0.02, 0.03, 0.05, 1.0 / 30, 0.07}) {
    SCOPED_TRACE(gap);
    platform::TGLFrameSteps steps;
    // The first call sets the starting time; its own step is left out of the total.
    steps.StepsDue(0);
    int total = 0;
    const int frames = 3000;
    for (int i = 1; i <= frames; ++i) total += steps.StepsDue(i * gap);
    // The small addition guards the floor against rounding: 3000 frames of 0.05 s are exactly 9000
    // steps, but a product a hair below that would be cut to 8999.
    EXPECT_EQ(total, static_cast<int>(std::floor(frames * gap * 60 + 1e-6)));
  }
}

// The arguments are the step length in seconds and the most steps a frame may get; each call makes
// one of them zero and keeps the other usable.
TEST(FrameStepsTest, AStepMustHaveALengthAndAFrameAtLeastOneStep) {
  EXPECT_THROW(platform::TGLFrameSteps(0.0, 6), platform::AssertionFailure);
  EXPECT_THROW(platform::TGLFrameSteps(1.0 / 60, 0), platform::AssertionFailure);
}

}  // namespace
