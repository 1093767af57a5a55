// The form's five bounded random walks: each keeps its direction in the form and draws on
// the show's one generator.
#include "show/mainform.h"

namespace app {

float Tmainform::PitchWalk(float v) {
  return app::PitchWalk(v, state_.Tick, walks_.pitchUp, random_);
}

float Tmainform::RollWalk(float v) {
  return app::RollWalk(v, state_.Tick, walks_.rollUp, random_);
}

float Tmainform::AlphaWalk(float v) {
  return app::AlphaWalk(v, walks_.alphaUp, random_, [this] { PickTitle(); });
}

float Tmainform::FocalWalk(float v) {
  return app::FocalWalk(v, FocalWalkBottom, FocalWalkTop, walks_.focalUp, random_);
}

int Tmainform::IntervalWalk(int v) {
  return app::IntervalWalk(v, walks_.intervalUp, random_);
}

}  // namespace app
