#pragma once
// A stand-in window for message-loop tests: every repaint takes `frameSeconds` of the virtual
// clock, and whatever invalidates it (the timer, the frame clock) sets `invalid`, as their
// changes to the scene do to the real one. `runaway` repaints end a loop that never returns.

#include "platform/application.h"
#include "platform/clock.h"

namespace testsupport {

class SlowWindow : public platform::TMessageSource {
 public:
  SlowWindow(platform::TVirtualClock& clock, double frameSeconds, int runaway)
      : clock_(clock), frameSeconds_(frameSeconds), runaway_(runaway) {}
  void PumpEvents() override {}
  bool NeedsPaint() const override { return invalid && paints < runaway_; }
  void Paint() override {
    invalid = false;
    ++paints;
    clock_.Advance(frameSeconds_);
  }
  bool invalid = true;
  int paints = 0;

 private:
  platform::TVirtualClock& clock_;
  double frameSeconds_;
  int runaway_;
};

}  // namespace testsupport
