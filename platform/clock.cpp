/*
 * Reads the steady clock and sleeps on it; its zero point is arbitrary, so only differences
 * between readings mean anything.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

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

}  // namespace platform
