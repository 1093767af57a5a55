#pragma once
// Where a line of outline text sits relative to its object's origin.

#include <functional>

namespace text {

enum TGLTextHorzAdjust { haLeft, haCenter, haRight, haAligned, haCentrically, haFitIn };
enum TGLTextVertAdjust { vaTop, vaCenter, vaBottom, vaBaseLine };

class TGLTextAdjust {
 public:
  TGLTextAdjust() = default;
  TGLTextAdjust(const TGLTextAdjust&) = delete;
  TGLTextAdjust& operator=(const TGLTextAdjust&) = delete;

  TGLTextHorzAdjust Horz() const { return horz_; }
  void SetHorz(TGLTextHorzAdjust horz);
  TGLTextVertAdjust Vert() const { return vert_; }
  void SetVert(TGLTextVertAdjust vert);
  // Takes both settings and always tells the owner, changed or not.
  void Assign(const TGLTextAdjust& source);

  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

 private:
  void Changed() {
    if (onChange_) onChange_();
  }

  TGLTextHorzAdjust horz_ = haLeft;
  TGLTextVertAdjust vert_ = vaBaseLine;
  std::function<void()> onChange_;
};

}  // namespace text
