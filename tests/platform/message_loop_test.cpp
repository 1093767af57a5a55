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

  clock.Advance(0.5);
  window.invalid = true;
  app.PostInput([&] { log.push_back("key"); });
  app.PostMessage([&] { log.push_back("posted1"); });
  app.PostMessage([&] { log.push_back("posted2"); });
  app.ProcessMessages();

  EXPECT_EQ(log, (std::vector<std::string>{"posted1", "posted2", "key", "paint", "timer"}));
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
