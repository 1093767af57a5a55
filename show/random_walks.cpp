/*
 * Each named walk builds a rule from its current value and hands it to Walk, which moves one step
 * and updates the direction flag that the caller must pass back next time.
 */
#include "show/random_walks.h"

#include <algorithm>

namespace show {

long double Walk(long double v, const TWalkRule& rule, bool& up, platform::TRandom& random,
                 const std::function<void()>& onTurnUp) {
  if (rule.topReached && random.Random(rule.topChance) == 0) up = false;
  if (rule.bottomReached && random.Random(rule.bottomChance) == 0) {
    if (onTurnUp) onTurnUp();
    up = true;
  }
  v = up ? v + rule.step : v - rule.step;
  // A value whose turn was not drawn is held at its bound: pitch 50 going up becomes 52 and is cut
  // back to 50.
  return std::max(rule.bottom, std::min(rule.top, v));
}

float PitchWalk(float v, int tick, bool& up, platform::TRandom& random) {
  const int chance = tick <= 95 ? 5 : 40;
  const TWalkRule rule{0, 50, 2, v == 50.0f, chance, v == 0.0f, chance};
  return static_cast<float>(Walk(v, rule, up, random));
}

float RollWalk(float v, int tick, bool& up, platform::TRandom& random) {
  const long double step = tick >= 120 ? 0.0004L : 0.004L;
  // The bounds are floats, so a clamped roll converts back to exactly 0.7f or -0.7f and meets its
  // test on the next call.
  const TWalkRule rule{-0.7f, 0.7f, step, v >= 0.7f, 2, v <= -0.7f, 2};
  return static_cast<float>(Walk(v, rule, up, random));
}

float AlphaWalk(float v, bool& up, platform::TRandom& random,
                const std::function<void()>& pickTitle) {
  const TWalkRule rule{0, 1, 0.03L, v >= 1.0f, 20, v <= 0.0f, 2};
  return static_cast<float>(Walk(v, rule, up, random, pickTitle));
}

float FocalWalk(float v, float bottom, float top, bool& up, platform::TRandom& random) {
  const TWalkRule rule{bottom, top, 0.5L, v >= top, 2, v <= bottom, 2};
  return static_cast<float>(Walk(v, rule, up, random));
}

int IntervalWalk(int v, bool& up, platform::TRandom& random) {
  const TWalkRule rule{75, 290, 1, v == 290, 40, v == 75, 40};
  return static_cast<int>(Walk(v, rule, up, random));
}

}  // namespace show
