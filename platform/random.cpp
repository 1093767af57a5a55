#include "platform/random.h"

#include <chrono>

namespace platform {

std::uint32_t TRandom::ClockSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// A 32-bit linear congruential step; the high bits carry the randomness, so draws take
// them by multiplication rather than by a modulo of the low bits.
std::uint32_t TRandom::Next() {
  state_ = state_ * 134775813u + 1u;
  return state_;
}

int TRandom::Random(int n) {
  if (n <= 0) return 0;
  return static_cast<int>((static_cast<std::uint64_t>(Next()) * static_cast<std::uint32_t>(n)) >> 32);
}

double TRandom::Random() { return Next() * (1.0 / 4294967296.0); }

TRandom& GlobalRandom() {
  static TRandom random;
  return random;
}

}  // namespace platform
