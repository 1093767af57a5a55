#pragma once
// Colour and size of a particle as a function of its age: entries in ascending LifeTime,
// each giving the inner and outer colours and the size factor reached at that age.

#include <memory>
#include <string>
#include <vector>

#include "platform/color.h"

namespace effects {

class TPFXLifeColor {
 public:
  TPFXLifeColor();
  // Copies the colours, LifeTime and RotateAngle through their setters; SizeScale stays.
  void Assign(const TPFXLifeColor& source);

  platform::TGLColor& ColorInner() { return colorInner_; }
  const platform::TGLColor& ColorInner() const { return colorInner_; }
  platform::TGLColor& ColorOuter() { return colorOuter_; }
  const platform::TGLColor& ColorOuter() const { return colorOuter_; }

  float LifeTime() const { return lifeTime_; }
  // A life time of 0 or less is kept as 1e-6 so that its reciprocal always exists.
  void SetLifeTime(float seconds);
  float InvLifeTime() const { return invLifeTime_; }

  float SizeScale() const { return sizeScale_; }
  void SetSizeScale(float scale);
  bool ScaleActive() const { return scaleActive_; }

  float RotateAngle() const { return rotateAngle_; }
  void SetRotateAngle(float angle);
  bool RotateActive() const { return rotateActive_; }

  // 1 / (next entry's LifeTime - this LifeTime); refreshed before each render pass.
  float IntervalRatio = 0.0f;

  // "LifeTime 3.000000 - Inner [r, g, b, a] - Outer [r, g, b, a]", for listings.
  std::string DisplayName() const;

 private:
  platform::TGLColor colorInner_{0.0f, 0.0f, 0.0f, 0.0f};
  platform::TGLColor colorOuter_{0.0f, 0.0f, 0.0f, 0.0f};
  float lifeTime_ = 1.0f;
  float invLifeTime_ = 1.0f;
  float sizeScale_ = 1.0f;
  bool scaleActive_ = false;
  float rotateAngle_ = 0.0f;
  bool rotateActive_ = false;
};

class TPFXLifeColors {
 public:
  TPFXLifeColors() = default;
  TPFXLifeColors(const TPFXLifeColors&) = delete;
  TPFXLifeColors& operator=(const TPFXLifeColors&) = delete;
  // Replaces the entries by copies made with TPFXLifeColor::Assign.
  void Assign(const TPFXLifeColors& source);

  int Count() const { return static_cast<int>(items_.size()); }
  TPFXLifeColor& Items(int index) const { return *items_.at(static_cast<std::size_t>(index)); }
  TPFXLifeColor& Add();
  void Delete(int index);
  void Clear() { items_.clear(); }

  // The last entry's LifeTime, or 1e30 (never) when there is none.
  float LastLifeTime() const;
  bool AnyRotation() const;

 private:
  // Entries keep their address while the list grows: lookups hold on to them.
  std::vector<std::unique_ptr<TPFXLifeColor>> items_;
};

}  // namespace effects
