#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/application.h"

namespace {

using platform::TApplication;
using platform::TTimer;
using platform::TVirtualClock;

// A window stand-in that records when it is painted and can be invalidated.
class FakeWindow : public platform::TMessageSource {
 public:
  explicit FakeWindow(std::vector<std::string>& log) : log_(log) {}
  void PumpEvents() override {}
  bool NeedsPaint() const override { return invalid; }
  void Paint() override {
    // The flag has to be cleared here, or NeedsPaint would go on asking for the same repaint.
    invalid = false;
    log_.push_back("paint");
  }
  bool invalid = false;

 private:
  std::vector<std::string>& log_;
};

TEST(MessageLoop, DispatchesPostedThenInputThenPaintThenTimer) {
  TVirtualClock clock;
  TApplication app(clock);
  std::vector<std::string> log;
  FakeWindow window(log);
  app.AddSource(&window);
  TTimer timer(app);
  timer.SetInterval(100);
  timer.OnTimer = [&](platform::TObject*) { log.push_back("timer"); };

  // The timer is overdue before anything else is queued, and the input is posted before the
  // messages, so the expected order can only come from the kind of each event, not from its age.
  clock.Advance(0.5);
  window.invalid = true;
  app.PostInput([&] { log.push_back("key"); });
  app.PostMessage([&] { log.push_back("posted1"); });
  app.PostMessage([&] { log.push_back("posted2"); });
  app.ProcessMessages();

  EXPECT_EQ(log, (std::vector<std::string>{"posted1", "posted2", "key", "paint", "timer"}));
  // The window is destroyed before the application, so it is taken off the list of sources first.
  app.RemoveSource(&window);
}

// A timer on a virtual clock, with the count of its events.
class TimerEvents : public ::testing::Test {
 protected:
  TimerEvents() {
    timer.OnTimer = [this](platform::TObject*) { ++events; };
  }
  // Lets `seconds` pass, dispatches what is due and answers the events so far.
  int EventsAfter(double seconds) {
    clock.Advance(seconds);
    app.ProcessMessages();
    return events;
  }

  TVirtualClock clock;
  TApplication app{clock};
  TTimer timer{app};
  int events = 0;
};

TEST_F(TimerEvents, LateTimerEventsMergeIntoOne) {
  timer.SetInterval(200);
  EXPECT_EQ(EventsAfter(1.0), 1);  // five intervals pass while nothing is dispatched
  EXPECT_EQ(EventsAfter(0.1), 1);  // 1.1 s: the next interval ends at 1.2 s
  EXPECT_EQ(EventsAfter(0.1), 2);
}

TEST_F(TimerEvents, ChangingTheIntervalRestartsTheCountdown) {
  timer.SetInterval(200);
  clock.Advance(0.15);
  timer.SetInterval(300);  // due at 0.45 s now, not 0.2 s
  EXPECT_EQ(EventsAfter(0.2), 0);
  EXPECT_EQ(EventsAfter(0.1), 1);
}

TEST_F(TimerEvents, DisabledTimerStaysQuietAndRestartsWhenEnabled) {
  timer.SetInterval(100);
  timer.SetEnabled(false);
  EXPECT_EQ(EventsAfter(1.0), 0);
  timer.SetEnabled(true);  // a whole interval from here, not from the last event
  EXPECT_EQ(EventsAfter(0.05), 0);
  EXPECT_EQ(EventsAfter(0.05), 1);
}

TEST(MessageLoop, AMessagePostedWhileProcessingWaitsForTheNextCall) {
  TVirtualClock clock;
  TApplication app(clock);
  int runs = 0;
  // The handler posts itself again on each run. If one call also took messages posted during it,
  // ProcessMessages would never return.
  std::function<void()> repost = [&] {
    ++runs;
    app.PostMessage(repost);
  };
  app.PostMessage(repost);
  app.ProcessMessages();
  EXPECT_EQ(runs, 1);
  app.ProcessMessages();
  EXPECT_EQ(runs, 2);
}

TEST(MessageLoop, RunReturnsAtOnceWhenTerminationWasRequested) {
  TVirtualClock clock;
  TApplication app(clock);
  bool ran = false;
  app.PostMessage([&] { ran = true; });
  // The request is kept until Run looks at it, and it wins over the message that is already
  // waiting.
  app.Terminate();
  app.Run();
  EXPECT_FALSE(ran);
}

TEST(MessageLoop, RunDispatchesUntilAHandlerTerminates) {
  TVirtualClock clock;
  TApplication app(clock);
  TTimer timer(app);
  timer.SetInterval(10);
  int events = 0;
  timer.OnTimer = [&](platform::TObject*) {
    if (++events == 3) app.Terminate();
  };
  app.Run();  // the loop sleeps on the virtual clock, which lets the timer come due
  EXPECT_EQ(events, 3);
}

}  // namespace

// The grid of a recording's frames: a wait lands on the first frame at or after the time,
// a time summed from frame lengths still means its own frame, and sleeping moves nothing.
TEST(GridClock, WaitsLandOnWholeStepsAndSleepsMoveNothing) {
  platform::TGridClock clock(60);
  clock.Sleep(500);
  EXPECT_EQ(clock.Step(), 0);
  double summed = 0.0;
  for (int k = 1; k <= 18000; ++k) {
    summed += 1.0 / 60.0;
    clock.WaitUntil(summed);
    ASSERT_EQ(clock.Step(), k);
  }
  clock.WaitUntil(300.001);  // between frames 18000 and 18001
  EXPECT_EQ(clock.Step(), 18001);
  clock.WaitUntil(1.0);  // already past
  EXPECT_EQ(clock.Step(), 18001);
  EXPECT_DOUBLE_EQ(clock.Now(), 18001 / 60.0);
}

// On the grid a timer's events come at the first frame at or after each interval's end,
// however many intervals have gone by: one of 300 ms at every 18th frame and never at the
// 19th for a rounding of its sum; one of 317 ms where 317 n / 1000 s first falls.
TEST(GridClock, TimerEventsComeAtTheFirstFrameOfTheirTime) {
  for (int interval : {100, 200, 300, 317, 75}) {
    SCOPED_TRACE("interval " + std::to_string(interval) + " ms");
    platform::TGridClock clock(60);
    TApplication app(clock);
    TTimer timer(app);
    timer.SetInterval(interval);
    std::vector<long long> frames;
    timer.OnTimer = [&](platform::TObject*) { frames.push_back(clock.Step()); };
    for (int k = 1; k <= 60 * 60; ++k) {
      clock.WaitUntil(k / 60.0);
      app.ProcessMessages();
    }
    ASSERT_FALSE(frames.empty());
    for (std::size_t n = 1; n <= frames.size(); ++n) {
      // The first frame f with f / 60 >= n x interval / 1000, in whole numbers.
      const long long due = (static_cast<long long>(n) * interval * 60 + 999) / 1000;
      ASSERT_EQ(frames[n - 1], due) << "event " << n;
    }
    EXPECT_EQ(frames.size(), static_cast<std::size_t>(60 * 1000 / interval));
  }
}
