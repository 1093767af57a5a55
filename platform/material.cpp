/*
 * Turns a material's settings into fixed-function GL state before its object is drawn and takes
 * them back afterwards. Setters report real changes through one shared callback, while Apply and
 * UnApply work as a pair around the drawing and count nested requests for no lighting in the
 * render context. Options and blending mode must stay the same between the two calls.
 */
#include "platform/material.h"

namespace platform {

bool IsBlendingMode(TBlendingMode mode) {
  return mode == bmTransparency || mode == bmAdditive || mode == bmModulate;
}

TGLFaceProperties::TGLFaceProperties() = default;

void TGLFaceProperties::Assign(const TGLFaceProperties& source) {
  ambient_ = source.ambient_;
  diffuse_ = source.diffuse_;
  emission_ = source.emission_;
  specular_ = source.specular_;
  Shininess = source.Shininess;
}

// Each colour gets the callback; Shininess is a plain field, so writing it gives no notice.
void TGLFaceProperties::SetOnChange(const std::function<void()>& onChange) {
  ambient_.SetOnChange(onChange);
  diffuse_.SetOnChange(onChange);
  emission_.SetOnChange(onChange);
  specular_.SetOnChange(onChange);
}

void TGLFaceProperties::Apply(GLenum face) const {
  // GL reads four floats from the address of r, so the colour's components must lie next to each
  // other in r, g, b, a order.
  glMaterialfv(face, GL_AMBIENT, &ambient_.Color().r);
  glMaterialfv(face, GL_DIFFUSE, &diffuse_.Color().r);
  glMaterialfv(face, GL_EMISSION, &emission_.Color().r);
  glMaterialfv(face, GL_SPECULAR, &specular_.Color().r);
  glMateriali(face, GL_SHININESS, Shininess);
}

TGLMaterial::TGLMaterial() = default;

bool TGLMaterial::PassesNothingAt(float alpha) const {
  if (alpha > 0.0f) return false;
  if (blending_ != bmTransparency && blending_ != bmAdditive) return false;
  // A texture could raise the alpha above 0 again, so it must be off or keep zero alpha.
  return texture_.Disabled() || texture_.KeepsAlphaZero();
}

void TGLMaterial::Assign(const TGLMaterial& source) {
  front_.Assign(source.front_);
  texture_.Assign(source.texture_);
  blending_ = source.blending_;
  options_ = source.options_;
  Changed();
}

void TGLMaterial::SetBlendingMode(TBlendingMode mode) {
  if (mode == blending_) return;
  blending_ = mode;
  Changed();
}

void TGLMaterial::SetMaterialOptions(unsigned options) {
  if (options == options_) return;
  options_ = options;
  Changed();
}

void TGLMaterial::SetOnChange(std::function<void()> onChange) {
  onChange_ = std::move(onChange);
  front_.SetOnChange(onChange_);
  texture_.SetOnChange(onChange_);
}

void TGLMaterial::Apply(TRenderContextInfo& rci) {
  if (options_ & moNoLighting) {
    // Only the first of nested users switches lighting off: the counter goes 0, 1, 2 on the way
    // in, and UnApply switches it on again when it is back at 0.
    if (rci.lightingDisabledCounter++ == 0) glDisable(GL_LIGHTING);
    // Without lighting GL ignores material colours, so the diffuse colour is sent as the plain
    // one.
    glColor4fv(&front_.Diffuse().Color().r);
  } else {
    glEnable(GL_LIGHTING);
    front_.Apply(GL_FRONT_AND_BACK);
  }
  switch (blending_) {
    case bmOpaque:
      glDisable(GL_BLEND);
      glDisable(GL_ALPHA_TEST);
      break;
    case bmTransparency:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glEnable(GL_ALPHA_TEST);
      // Fragments with alpha 0 are dropped before they can write depth.
      glAlphaFunc(GL_GREATER, 0.0f);
      break;
    case bmAdditive:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      glEnable(GL_ALPHA_TEST);
      glAlphaFunc(GL_GREATER, 0.0f);
      break;
    case bmAlphaTest50:
    case bmAlphaTest100:
      glDisable(GL_BLEND);
      glEnable(GL_ALPHA_TEST);
      // With 0.5, an 8-bit alpha of 128 (about 0.502) passes and 127 (about 0.498) does not.
      glAlphaFunc(GL_GEQUAL, blending_ == bmAlphaTest50 ? 0.5f : 1.0f);
      break;
    case bmModulate:
      glEnable(GL_BLEND);
      // Multiplies the screen by the fragment: 0.8 on screen under 0.5 gives 0.4.
      glBlendFunc(GL_DST_COLOR, GL_ZERO);
      glDisable(GL_ALPHA_TEST);
      break;
  }
  texture_.Apply(rci);
}

bool TGLMaterial::UnApply(TRenderContextInfo& rci) {
  texture_.UnApply(rci);
  if (blending_ != bmOpaque) {
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
  }
  if ((options_ & moNoLighting) && --rci.lightingDisabledCounter == 0) glEnable(GL_LIGHTING);
  // One pass is enough, so no further drawing is asked for.
  return false;
}

}  // namespace platform
