#pragma once
// Values that wander between two bounds with a direction that persists between calls: at a
// bound a chance decides whether the direction turns.

#include <functional>

#include "platform/random.h"

namespace show {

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

// The show's walks, one call each; `up` is the walk's own direction, kept by the caller.

// The title word's pitch speed, 0 to 50 by 2; it turns more readily before tick 96.
float PitchWalk(float v, int tick, bool& up, platform::TRandom& random);
// The camera's roll (Up.Z), -0.7 to 0.7; ten times slower from tick 120.
float RollWalk(float v, int tick, bool& up, platform::TRandom& random);
// The title word's alpha, 0 to 1 by 0.03; turning up from 0 runs `pickTitle` first.
float AlphaWalk(float v, bool& up, platform::TRandom& random,
                const std::function<void()>& pickTitle);
// The camera's focal length between the given bounds, by 0.5.
float FocalWalk(float v, float bottom, float top, bool& up, platform::TRandom& random);
// The timer's interval in milliseconds, 75 to 290 by 1.
int IntervalWalk(int v, bool& up, platform::TRandom& random);

}  // namespace show
