#pragma once
// Values that wander between two bounds with a direction that persists between calls: at a
// bound a chance decides whether the direction turns.

#include <functional>

#include "platform/random.h"

namespace app {

// One walk's rule; the arithmetic is done in extended precision, as the values are wider
// than the Singles they are stored in.
struct TWalkRule {
  long double bottom;
  long double top;
  long double step;
  bool topReached;     // the top test holds for the current value
  int topChance;       // 1 in n
  bool bottomReached;  // the bottom test holds for the current value
  int bottomChance;
};

// One step: the top chance may turn the walk down, the bottom chance may turn it up (and run
// `onTurnUp`), then the value moves one step and is clamped. Chances are drawn only when
// their test holds.
long double Walk(long double v, const TWalkRule& rule, bool& up, platform::TRandom& random,
                 const std::function<void()>& onTurnUp = {});

// The walks' directions, kept between calls.
struct TWalkDirections {
  bool pitchUp = true;
  bool rollUp = true;
  bool alphaUp = true;
  bool focalUp = true;
  bool intervalUp = false;
};

}  // namespace app
