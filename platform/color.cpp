/*
 * Stores the new value before calling onChange_, so a listener already reads the new colour.
 */
#include "platform/color.h"

namespace platform {

void TGLColor::SetColor(const TVector& rgba) {
  value_ = rgba;
  if (onChange_) onChange_();
}

void TGLColor::SetComponent(int index, float v) {
  value_[index] = v;
  if (onChange_) onChange_();
}

}  // namespace platform
