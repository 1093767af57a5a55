/*
 * Wraps a vector so that each change after construction goes through SetVector or SetComponent,
 * which store it and then call the callback if one is set. Setting X, Y and Z one at a time
 * therefore gives three notices, while SetPoint gives one.
 */
#pragma once

#include <functional>

#include "platform/types.h"

namespace platform {

// Four floats X, Y, Z, W (W is 1 for points, 0 for directions) that tell their owner when
// they change.
class TGLCoordinates {
 public:
  TGLCoordinates() = default;
  explicit TGLCoordinates(const TVector& v) : value_(v) {}
  // The callback stays behind, since it serves the other instance's owner.
  TGLCoordinates(const TGLCoordinates& other) : value_(other.value_) {}
  // Keeps this instance's own callback and fires it.
  TGLCoordinates& operator=(const TGLCoordinates& other) {
    SetVector(other.value_);
    return *this;
  }

  float X() const { return value_.x; }
  float Y() const { return value_.y; }
  float Z() const { return value_.z; }
  float W() const { return value_.w; }
  void SetX(float v) { SetComponent(0, v); }
  void SetY(float v) { SetComponent(1, v); }
  void SetZ(float v) { SetComponent(2, v); }
  void SetW(float v) { SetComponent(3, v); }

  const TVector& AsVector() const { return value_; }
  TAffineVector AsAffineVector() const { return TAffineVector(value_); }
  void SetVector(const TVector& v);
  void SetPoint(float x, float y, float z) { SetVector(TVector(x, y, z, 1.0f)); }
  void SetVector(float x, float y, float z, float w = 0.0f) { SetVector(TVector(x, y, z, w)); }
  // W is kept, so a point stays a point.
  void SetAffine(const TAffineVector& v) { SetVector(TVector(v, value_.w)); }

  // Position += factor * v (all four components), one change notice.
  void AddScaledVector(float factor, const TVector& v) { SetVector(value_ + factor * v); }
  // Leaves W alone: (2, 4, 6, 1) scaled by 0.5 becomes (1, 2, 3, 1).
  void Scale(float factor) { SetAffine(AsAffineVector() * factor); }
  float Length() const { return glm::length(AsAffineVector()); }

  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

 private:
  void SetComponent(int index, float v);

  TVector value_{0.0f, 0.0f, 0.0f, 0.0f};
  std::function<void()> onChange_;
};

}  // namespace platform
