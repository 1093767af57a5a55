#include "platform/sprite.h"

#include <glm/gtc/type_ptr.hpp>

namespace platform {

TGLSprite::TGLSprite(std::string name) : TGLCustomSceneObject(std::move(name)) {
  // Facing the camera depends on the view, so the quad is made afresh each frame.
  ObjectStyle |= osDirectDraw;
}

void TGLSprite::Assign(const TGLBaseSceneObject& source) {
  if (const auto* sprite = dynamic_cast<const TGLSprite*>(&source)) {
    width_ = sprite->width_;
    height_ = sprite->height_;
    rotation_ = sprite->rotation_;
    alphaChannel_ = sprite->alphaChannel_;
    noZWrite_ = sprite->noZWrite_;
    mirrorU_ = sprite->mirrorU_;
    mirrorV_ = sprite->mirrorV_;
  }
  TGLCustomSceneObject::Assign(source);
}

void TGLSprite::SetSize(float width, float height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  StructureChanged();
}

void TGLSprite::SetRotation(float degrees) {
  if (degrees == rotation_) return;
  rotation_ = degrees;
  StructureChanged();
}

void TGLSprite::SetAlphaChannel(float alpha) {
  if (alpha == alphaChannel_) return;
  alphaChannel_ = alpha;
  StructureChanged();
}

void TGLSprite::SetNoZWrite(bool v) {
  if (v == noZWrite_) return;
  noZWrite_ = v;
  StructureChanged();
}

void TGLSprite::SetMirrorU(bool v) {
  if (v == mirrorU_) return;
  mirrorU_ = v;
  StructureChanged();
}

void TGLSprite::SetMirrorV(bool v) {
  if (v == mirrorV_) return;
  mirrorV_ = v;
  StructureChanged();
}

float TGLSprite::DrawnAlpha() const {
  // Lit, the quad's diffuse alpha is AlphaChannel unless that is 1; unlit, the colour is the
  // diffuse colour itself.
  const bool lit = (Material().MaterialOptions() & moNoLighting) == 0;
  return lit && alphaChannel_ != 1.0f ? alphaChannel_ : TGLCustomSceneObject::DrawnAlpha();
}

float TGLSprite::ClearCornerReach(const TRenderContextInfo& rci, const TMatrix& view) const {
  const TGLMaterial& material = Material();
  const TGLTexture& texture = material.Texture();
  // The corners must be dropped fragment by fragment anyway: blending that tests alpha, a
  // texture that scales the colour's alpha by its own, coordinates as given here.
  const TBlendingMode blending = material.BlendingMode();
  if (blending != bmAdditive && blending != bmTransparency) return 2.0f;
  if (texture.Disabled() || texture.MappingMode() != tmmUser) return 2.0f;
  if (texture.TextureMode() != tmModulate && texture.TextureMode() != tmBlend) return 2.0f;
  const float reach = texture.CornerReach();
  if (reach < 1.0f || reach >= 2.0f) return 2.0f;
  // Only a sprite at least as large on screen as its image is sure to be sampled from the
  // two finest mipmap levels alone.
  const float depth = -view[3].z;
  if (depth <= 0.0f || rci.viewPortWidth <= 0 || rci.viewPortHeight <= 0) return 2.0f;
  TMatrix projection;
  glGetFloatv(GL_PROJECTION_MATRIX, glm::value_ptr(projection));
  const float pixelsWide = width_ * view[0][0] * projection[0][0] * 0.5f *
                           static_cast<float>(rci.viewPortWidth) / depth;
  const float pixelsHigh = height_ * view[1][1] * projection[1][1] * 0.5f *
                           static_cast<float>(rci.viewPortHeight) / depth;
  if (pixelsWide < static_cast<float>(texture.ImageWidth()) ||
      pixelsHigh < static_cast<float>(texture.ImageHeight())) {
    return 2.0f;
  }
  return reach;
}

void TGLSprite::BuildList(TRenderContextInfo& rci) {
  // Keep the model-view's translation and scale but drop its rotation, so the quad lies in
  // the screen plane.
  TMatrix m;
  glGetFloatv(GL_MODELVIEW_MATRIX, glm::value_ptr(m));
  const float sx = glm::length(TAffineVector(m[0]));
  const float sy = glm::length(TAffineVector(m[1]));
  const float sz = glm::length(TAffineVector(m[2]));
  m[0] = TVector(sx, 0, 0, 0);
  m[1] = TVector(0, sy, 0, 0);
  m[2] = TVector(0, 0, sz, 0);
  glPushMatrix();
  glLoadMatrixf(glm::value_ptr(m));
  if (rotation_ != 0.0f) glRotatef(rotation_, 0, 0, 1);
  const bool depthWrite = rci.GLStates->DepthWriteMask();
  if (noZWrite_) rci.GLStates->SetDepthWriteMask(false);
  if (alphaChannel_ != 1.0f) rci.GLStates->SetFrontDiffuseAlpha(alphaChannel_);

  const float w = width_ * 0.5f;
  const float h = height_ * 0.5f;
  const float u0 = mirrorU_ ? 1.0f : 0.0f;
  const float v0 = mirrorV_ ? 1.0f : 0.0f;
  // Corner (x, y) of the unit square, x and y from -1 to 1.
  const auto corner = [&](float x, float y) {
    glTexCoord2f(u0 + (1.0f - 2.0f * u0) * (x + 1.0f) * 0.5f,
                 v0 + (1.0f - 2.0f * v0) * (y + 1.0f) * 0.5f);
    glVertex2f(x * w, y * h);
  };
  const float reach = ClearCornerReach(rci, m);
  if (reach < 2.0f) {
    // Where the texture is see-through, every fragment would be shaded and then dropped
    // by the alpha test: cut those corners off.
    const float c = reach - 1.0f;
    glBegin(GL_POLYGON);
    glNormal3f(0, 0, 1);
    corner(1, c);
    corner(c, 1);
    corner(-c, 1);
    corner(-1, c);
    corner(-1, -c);
    corner(-c, -1);
    corner(c, -1);
    corner(1, -c);
    glEnd();
  } else {
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    corner(1, 1);
    corner(-1, 1);
    corner(-1, -1);
    corner(1, -1);
    glEnd();
  }

  if (noZWrite_) rci.GLStates->SetDepthWriteMask(depthWrite);
  glPopMatrix();
}

}  // namespace platform
