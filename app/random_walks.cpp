/*
 * Advances a bounded value by one step, settling direction first so that a turn takes effect
 * immediately.
 */
#include "app/random_walks.h"

#include <algorithm>

namespace app {

long double Walk(long double v, const TWalkRule& rule, bool& up, platform::TRandom& random,
                 const std::function<void()>& onTurnUp) {
  if (rule.topReached && random.Random(rule.topChance) == 0) up = false;
  if (rule.bottomReached && random.Random(rule.bottomChance) == 0) {
    if (onTurnUp) onTurnUp();
    up = true;
  }
  v = up ? v + rule.step : v - rule.step;
  // From 9.5 upward with step 1 and top 10, this gives 10.
  return std::max(rule.bottom, std::min(rule.top, v));
}

}  // namespace app
