/*
 * Stores a line's horizontal and vertical alignment and calls the owner's callback once the new
 * values are in place.
 */
#include "text/text_adjust.h"

namespace text {

void TGLTextAdjust::SetHorz(TGLTextHorzAdjust horz) {
  if (horz == horz_) return;
  horz_ = horz;
  Changed();
}

void TGLTextAdjust::SetVert(TGLTextVertAdjust vert) {
  if (vert == vert_) return;
  vert_ = vert;
  Changed();
}

void TGLTextAdjust::Assign(const TGLTextAdjust& source) {
  horz_ = source.horz_;
  vert_ = source.vert_;
  Changed();
}

}  // namespace text
