#pragma once
// The scripted show's time line in ticks: the acts it runs through, the tick from which
// random mode may start and the tick where a run of the scripted show ends.

#include <span>

namespace show {

// An act of the scripted show: the ticks it spans and a short name.
struct TAct {
  int firstTick;
  int lastTick;  // INT_MAX for the last act, which random mode continues
  const char* name;
};
// The acts in the order they run, from tick 0 without a gap.
std::span<const TAct> ShowActs();

// The earliest tick at which space starts random mode: the closing caption offers it then,
// and before it the key would cut the scripted show short.
constexpr int kFirstRandomTick = 288;
// Where a recording or timedemo of the scripted show ends by itself: the offer of random mode
// has been on screen long enough to read, and after it nothing more is scripted.
constexpr int kShowEndTick = 295;

}  // namespace show
