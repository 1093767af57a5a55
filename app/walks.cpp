// The five bounded random walks of the show.
#include "app/mainform.h"

#include "platform/application.h"

namespace app {

float Tmainform::PitchWalk(float v) {
  // Both ends use 5 through tick 95 and 40 from tick 96 on.
  const int chance = state_.Tick <= 95 ? 5 : 40;
  // An == test meets an end only when v lands on it exactly, as 48 + 2 does on 50.
  const TWalkRule rule{0, 50, 2, v == 50.0f, chance, v == 0.0f, chance};
  return static_cast<float>(Walk(v, rule, walks_.pitchUp, random_));
}

float Tmainform::RollWalk(float v) {
  const long double step = state_.Tick >= 120 ? 0.0004L : 0.004L;
  // Steps of 0.004 have no exact binary form, so >= and <= also catch a v that is not exactly at
  // an end.
  const TWalkRule rule{-0.7f, 0.7f, step, v >= 0.7f, 2, v <= -0.7f, 2};
  return static_cast<float>(Walk(v, rule, walks_.rollUp, random_));
}

float Tmainform::AlphaWalk(float v) {
  const TWalkRule rule{0, 1, 0.03L, v >= 1.0f, 20, v <= 0.0f, 2};
  // Unlike the other walks, this one hands Walk a callback, so a call can also run PickTitle.
  return static_cast<float>(Walk(v, rule, walks_.alphaUp, random_, [this] { PickTitle(); }));
}

float Tmainform::FocalWalk(float v) {
  const TWalkRule rule{FocalWalkBottom, FocalWalkTop, 0.5L, v >= FocalWalkTop, 2,
                       v <= FocalWalkBottom, 2};
  return static_cast<float>(Walk(v, rule, walks_.focalUp, random_));
}

int Tmainform::IntervalWalk(int v) {
  const TWalkRule rule{75, 290, 1, v == 290, 40, v == 75, 40};
  return static_cast<int>(Walk(v, rule, walks_.intervalUp, random_));
}

}  // namespace app
