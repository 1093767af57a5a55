/*
 * Draws a ring around the z axis in immediate mode, as one closed quad strip for each step around
 * the axis. The setters skip an unchanged value and otherwise call StructureChanged, while Assign
 * copies the four fields directly and then runs the base Assign.
 */
#include "platform/torus.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

TGLTorus::TGLTorus(std::string name) : TGLCustomSceneObject(std::move(name)) {}

void TGLTorus::Assign(const TGLBaseSceneObject& source) {
  if (const auto* torus = dynamic_cast<const TGLTorus*>(&source)) {
    majorRadius_ = torus->majorRadius_;
    minorRadius_ = torus->minorRadius_;
    rings_ = torus->rings_;
    sides_ = torus->sides_;
  }
  TGLCustomSceneObject::Assign(source);
}

void TGLTorus::SetMajorRadius(float v) {
  if (v == majorRadius_) return;
  majorRadius_ = v;
  StructureChanged();
}

void TGLTorus::SetMinorRadius(float v) {
  if (v == minorRadius_) return;
  minorRadius_ = v;
  StructureChanged();
}

void TGLTorus::SetRings(int v) {
  // Clamped before the comparison, so asking for 5000 when the count is already 1024 changes
  // nothing.
  v = std::clamp(v, 2, kMostSegments);
  if (v == rings_) return;
  rings_ = v;
  StructureChanged();
}

void TGLTorus::SetSides(int v) {
  v = std::clamp(v, 3, kMostSegments);
  if (v == sides_) return;
  sides_ = v;
  StructureChanged();
}

void TGLTorus::BuildList(TRenderContextInfo& /*rci*/) {
  constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
  for (int ring = 0; ring < rings_; ++ring) {
    glBegin(GL_QUAD_STRIP);
    // One step past the last side: with 15 sides, side 15 returns to the starting angle to close
    // the tube, but with texture coordinate 1 instead of 0.
    for (int side = 0; side <= sides_; ++side) {
      const float phi = kTwoPi * side / sides_;
      for (int k = 1; k >= 0; --k) {
        const int r = ring + k;
        const float theta = kTwoPi * r / rings_;
        const float ct = std::cos(theta), st = std::sin(theta);
        const float cp = std::cos(phi), sp = std::sin(phi);
        glTexCoord2f(static_cast<float>(r) / rings_, static_cast<float>(side) / sides_);
        glNormal3f(ct * cp, st * cp, sp);
        // Distance from the axis: with radii 0.4 and 0.1 it runs from 0.5 outside to 0.3 inside.
        const float d = majorRadius_ + minorRadius_ * cp;
        glVertex3f(ct * d, st * d, minorRadius_ * sp);
      }
    }
    glEnd();
  }
}

}  // namespace platform
