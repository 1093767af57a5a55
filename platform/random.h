#pragma once
// The program's one pseudo-random generator. Every chance decision of the show draws on it,
// in a fixed order, so one seed replays one show exactly.

#include <cstdint>

namespace platform {

class TRandom {
 public:
  explicit TRandom(std::uint32_t seed = 0) : state_(seed) {}
  void Randomize(std::uint32_t seed) { state_ = seed; }
  // A seed from the wall clock, for runs that are meant to differ.
  static std::uint32_t ClockSeed();

  // An integer 0 .. n-1 (0 when n <= 0).
  int Random(int n);
  // A real in [0, 1).
  double Random();

 private:
  std::uint32_t Next();
  std::uint32_t state_;
};

// The generator the whole program draws on (the effects' scatter included); the program
// seeds it once at start-up.
TRandom& GlobalRandom();

}  // namespace platform
