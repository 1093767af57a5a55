#pragma once

#include <functional>

#include "platform/types.h"

namespace platform {

// An RGBA colour in 0..1 that tells its owner when it changes.
class TGLColor {
 public:
  TGLColor() = default;
  explicit TGLColor(const TVector& rgba) : value_(rgba) {}
  TGLColor(float r, float g, float b, float a = 1.0f) : value_(r, g, b, a) {}
  // Only the value is copied: the owner link belongs to the instance.
  TGLColor(const TGLColor& other) : value_(other.value_) {}
  TGLColor& operator=(const TGLColor& other) {
    SetColor(other.value_);
    return *this;
  }

  const TVector& Color() const { return value_; }
  void SetColor(const TVector& rgba);
  void SetColor(float r, float g, float b, float a) { SetColor(TVector(r, g, b, a)); }

  float Red() const { return value_.r; }
  float Green() const { return value_.g; }
  float Blue() const { return value_.b; }
  float Alpha() const { return value_.a; }
  void SetRed(float v) { SetComponent(0, v); }
  void SetGreen(float v) { SetComponent(1, v); }
  void SetBlue(float v) { SetComponent(2, v); }
  void SetAlpha(float v) { SetComponent(3, v); }

  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

 private:
  void SetComponent(int index, float v);

  TVector value_{0.0f, 0.0f, 0.0f, 1.0f};
  std::function<void()> onChange_;
};

}  // namespace platform
