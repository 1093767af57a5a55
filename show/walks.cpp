// The form's five bounded random walks: each keeps its direction in the form and draws on
// the show's one generator.
#include "show/mainform.h"

namespace show {

float Tmainform::PitchWalk(float v) {
  return show::PitchWalk(v, state_.Tick, walks_.pitchUp, random_);
}

float Tmainform::RollWalk(float v) {
  return show::RollWalk(v, state_.Tick, walks_.rollUp, random_);
}

float Tmainform::AlphaWalk(float v) {
  return show::AlphaWalk(v, walks_.alphaUp, random_, [this] { PickTitle(); });
}

float Tmainform::FocalWalk(float v) {
  return show::FocalWalk(v, FocalWalkBottom, FocalWalkTop, walks_.focalUp, random_);
}

int Tmainform::IntervalWalk(int v) {
  return show::IntervalWalk(v, walks_.intervalUp, random_);
}

}  // namespace show
