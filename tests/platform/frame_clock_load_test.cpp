#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "platform/cadencer.h"
#include "support/slow_window.h"

namespace {

using platform::TApplication;
using platform::TVirtualClock;

// Enough to end a run that no longer returns to its caller, far more than a sound one uses.
constexpr int kRunaway = 5000;

struct TLoad {
  const char* name;
  double frameSeconds;  // one repaint
  int intervalMs;       // the timer's interval
  double timerSeconds;  // one timer event's handler
};

void PrintTo(const TLoad& load, std::ostream* os) { *os << load.name; }

class FrameClockUnderLoad : public ::testing::TestWithParam<TLoad> {};

// The director's loop: each turn dispatches what waits, the frame clock's tick among it. The
// timer changes the picture, and so does every progress. However long repaints and timer
// events take, every turn ends and progresses the frame clock exactly once, and the timer
// keeps firing, late events merged.
TEST_P(FrameClockUnderLoad, EveryLoopTurnProgressesTheFrameClockOnce) {
  const TLoad& load = GetParam();
  TVirtualClock clock;
  TApplication app(clock);
  testsupport::SlowWindow window(clock, load.frameSeconds, kRunaway);
  app.AddSource(&window);
  platform::TTimer timer(app);
  timer.SetInterval(load.intervalMs);
  int events = 0;
  timer.OnTimer = [&](platform::TObject*) {
    if (++events == kRunaway) timer.SetEnabled(false);
    clock.Advance(load.timerSeconds);
    window.invalid = true;
  };
  platform::TGLCadencer cadencer(app);
  int progresses = 0;
  cadencer.OnProgress = [&](platform::TObject*, double, double) {
    ++progresses;
    window.invalid = true;
  };

  constexpr int kTurns = 60;
  for (int turn = 0; turn < kTurns; ++turn) {
    const int progressesBefore = progresses;
    const int eventsBefore = events;
    app.ProcessMessages();
    clock.Sleep(1);
    ASSERT_EQ(progresses, progressesBefore + 1)
        << "turn " << turn << " at " << clock.Now() << " s: " << events - eventsBefore
        << " timer events and " << window.paints << " repaints so far";
    // One event in the tick's own dispatch and one in the director's around it.
    EXPECT_LE(events - eventsBefore, 2) << "turn " << turn;
  }
  // The timer was not starved either: an event for each interval that passed, or, when a
  // turn outlasts the interval, one a turn at least.
  const int intervals = static_cast<int>(clock.Now() * 1000.0 / load.intervalMs);
  ASSERT_GE(intervals, 2) << "the run is too short to show anything of the timer";
  EXPECT_GE(events, std::min(intervals, kTurns) - 1);
  EXPECT_GE(window.paints, kTurns);
  app.RemoveSource(&window);
}

INSTANTIATE_TEST_SUITE_P(
    Loads, FrameClockUnderLoad,
    ::testing::Values(TLoad{"QuickFrames", 0.005, 100, 0.0},
                      TLoad{"FramesLongerThanTheInterval", 0.25, 100, 0.0},
                      TLoad{"FramesFarLongerThanTheShortestInterval", 1.0, 75, 0.0},
                      TLoad{"TimerEventsLongerThanTheInterval", 0.02, 100, 0.15},
                      TLoad{"SlowFramesAndSlowTimerEvents", 0.3, 75, 0.1}),
    [](const ::testing::TestParamInfo<TLoad>& load) { return std::string(load.param.name); });

}  // namespace
