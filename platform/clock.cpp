#include "platform/clock.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/assert.h"

namespace platform {

double TRealClock::Now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void TRealClock::Sleep(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void TRealClock::WaitUntil(double seconds) {
  const double remaining = seconds - Now();
  // A deadline already reached returns without sleeping.
  if (remaining > 0) std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
}

TGridClock::TGridClock(int stepsPerSecond) : rate_(stepsPerSecond) {
  INTRO_ASSERT(stepsPerSecond > 0, "TGridClock: the steps per second must be positive");
}

void TGridClock::WaitUntil(double seconds) {
  // A time summed from step lengths lands a hair off its step; it still means that step.
  constexpr double kTolerance = 1e-6;
  const auto step = static_cast<long long>(std::ceil(seconds * rate_ - kTolerance));
  if (step > step_) step_ = step;
}

}  // namespace platform
