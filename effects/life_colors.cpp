/*
 * Holds the colour stages of a particle's life and the ordered list that owns them. Setters on a
 * stage also refresh values derived from its settings, such as the inverse lifetime, so changes
 * should go through them.
 */
#include "effects/life_colors.h"

#include <cstdio>

#include "platform/assert.h"

namespace effects {

TPFXLifeColor::TPFXLifeColor() = default;

void TPFXLifeColor::Assign(const TPFXLifeColor& source) {
  colorInner_.SetColor(source.colorInner_.Color());
  colorOuter_.SetColor(source.colorOuter_.Color());
  SetLifeTime(source.lifeTime_);
  SetRotateAngle(source.rotateAngle_);
}

void TPFXLifeColor::SetLifeTime(float seconds) {
  if (seconds == lifeTime_) return;
  lifeTime_ = seconds > 0.0f ? seconds : 1e-6f;
  invLifeTime_ = 1.0f / lifeTime_;
}

void TPFXLifeColor::SetSizeScale(float scale) {
  if (scale == sizeScale_) return;
  sizeScale_ = scale;
  scaleActive_ = sizeScale_ != 1.0f;
}

void TPFXLifeColor::SetRotateAngle(float angle) {
  if (angle == rotateAngle_) return;
  rotateAngle_ = angle;
  rotateActive_ = rotateAngle_ != 0.0f;
}

std::string TPFXLifeColor::DisplayName() const {
  const platform::TVector& in = colorInner_.Color();
  const platform::TVector& out = colorOuter_.Color();
  char text[160];
  std::snprintf(text, sizeof text,
                "LifeTime %f - Inner [%.2f, %.2f, %.2f, %.2f] - Outer [%.2f, %.2f, %.2f, %.2f]",
                static_cast<double>(lifeTime_), static_cast<double>(in.r),
                static_cast<double>(in.g), static_cast<double>(in.b), static_cast<double>(in.a),
                static_cast<double>(out.r), static_cast<double>(out.g), static_cast<double>(out.b),
                static_cast<double>(out.a));
  return text;
}

void TPFXLifeColors::Assign(const TPFXLifeColors& source) {
  // Without this check, clearing the list would empty the source before it was copied.
  if (&source == this) return;
  items_.clear();
  for (const auto& item : source.items_) Add().Assign(*item);
}

// Each entry has its own allocation, so the returned reference stays valid while the list grows,
// until that entry is deleted or the list is cleared.
TPFXLifeColor& TPFXLifeColors::Add() {
  items_.push_back(std::make_unique<TPFXLifeColor>());
  return *items_.back();
}

void TPFXLifeColors::Delete(int index) {
  INTRO_ASSERT(index >= 0 && index < Count(),
               "TPFXLifeColors::Delete: no entry " + std::to_string(index));
  items_.erase(items_.begin() + index);
}

// Takes the entry at the end of the list, not the longest lifetime; an empty list reports 1e30, in
// effect no limit.
float TPFXLifeColors::LastLifeTime() const {
  return items_.empty() ? 1e30f : items_.back()->LifeTime();
}

bool TPFXLifeColors::AnyRotation() const {
  for (const auto& item : items_) {
    if (item->RotateAngle() != 0.0f) return true;
  }
  return false;
}

}  // namespace effects
