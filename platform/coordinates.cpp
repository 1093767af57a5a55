/*
 * Both setters store first and notify second, even when the value is unchanged.
 */
#include "platform/coordinates.h"

namespace platform {

void TGLCoordinates::SetVector(const TVector& v) {
  value_ = v;
  if (onChange_) onChange_();
}

void TGLCoordinates::SetComponent(int index, float v) {
  value_[index] = v;
  if (onChange_) onChange_();
}

}  // namespace platform
