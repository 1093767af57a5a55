#pragma once
// The director's arithmetic: steps are taken in extended precision and the results stored
// as Singles, as the show's ramps were tuned with (a float sum drifts differently).

#include <algorithm>

namespace show {

// v + step, at most `top`.
inline float StepUp(float v, long double step, float top) {
  return static_cast<float>(std::min(static_cast<long double>(v) + step,
                                     static_cast<long double>(top)));
}

// v - step, at least `bottom`.
inline float StepDown(float v, long double step, float bottom) {
  return static_cast<float>(std::max(static_cast<long double>(v) - step,
                                     static_cast<long double>(bottom)));
}

}  // namespace show
