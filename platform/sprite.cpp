#include "platform/sprite.h"

#include <algorithm>
#include <bit>

#include <glm/gtc/type_ptr.hpp>

#include "platform/sprite_outline.h"

namespace platform {
namespace {

// A screen-facing quad without rotation keeps its texture axis-aligned on screen at one
// scale, so its level of detail is the same for every fragment.
constexpr float kSurelyMagnified = TGLTexture::kSurelyMagnified;

// The quad's size in pixels, corner to corner, or zero when it is not wholly in front of
// the eye (its projection is then no longer a plain rectangle).
TAffineVector ScreenSize(const TMatrix& toClip, float halfWidth, float halfHeight,
                         const TRenderContextInfo& rci) {
  const TVector low = toClip * TVector(-halfWidth, -halfHeight, 0.0f, 1.0f);
  const TVector high = toClip * TVector(halfWidth, halfHeight, 0.0f, 1.0f);
  if (low.w <= 0.0f || high.w <= 0.0f) return TAffineVector(0.0f);
  return {std::abs(high.x / high.w - low.x / low.w) * 0.5f * static_cast<float>(rci.viewPortWidth),
          std::abs(high.y / high.w - low.y / low.w) * 0.5f * static_cast<float>(rci.viewPortHeight),
          0.0f};
}

// Mipmaps are made at a power of two; the level-0 size is at most the next one up.
float MipmapLevelZeroSide(int imageSide) {
  return static_cast<float>(std::bit_ceil(static_cast<unsigned>(std::max(imageSide, 1))));
}

}  // namespace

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
  TGLTexture& texture = Material().Texture();
  // Only a sprite at least its texture's size on screen, with its own texture coordinates,
  // is sure to be sampled from level 0 alone, which both its filter and its outline rely on.
  bool coversTexture = false;
  TMatrix toClip;
  TAffineVector size(0.0f);
  if (rotation_ == 0.0f && !texture.Disabled() && SamplesOwnCoordinates(texture)) {
    TMatrix projection;
    glGetFloatv(GL_PROJECTION_MATRIX, glm::value_ptr(projection));
    toClip = projection * m;
    size = ScreenSize(toClip, w, h, rci);
    coversTexture = size.x >= kSurelyMagnified * MipmapLevelZeroSide(texture.ImageWidth()) &&
                    size.y >= kSurelyMagnified * MipmapLevelZeroSide(texture.ImageHeight());
  }
  const bool magnified = coversTexture && texture.BeginMagnifiedDraw();
  // Where the picture is resampled anyway, a smaller sprite samples one level, not a blend of
  // two: trilinear filtering costs the rasteriser about half as much again per fragment, and
  // the blend of a smooth glow's neighbouring levels hardly differs from the nearer one.
  const bool oneLevel = !coversTexture && rci.singleLevelSampling && size.x > 0.0f &&
                        size.y > 0.0f &&
                        texture.BeginLevelDraw(texture.NearestLevel(size.x, size.y));
  // Corner (x, y) of the unit square, x and y from -1 to 1.
  const auto corner = [&](float x, float y) {
    glTexCoord2f(u0 + (1.0f - 2.0f * u0) * (x + 1.0f) * 0.5f,
                 v0 + (1.0f - 2.0f * v0) * (y + 1.0f) * 0.5f);
    glVertex2f(x * w, y * h);
  };
  const auto quad = [&] {
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    corner(1, 1);
    corner(-1, 1);
    corner(-1, -1);
    corner(1, -1);
    glEnd();
  };
  const TSpriteOutline outline =
      coversTexture ? SpriteOutline(Material(), DrawnAlpha(), rci, toClip, w, h, mirrorU_, mirrorV_)
                    : TSpriteOutline{};
  if (outline.whole) {
    quad();
  } else {
    DrawInBands(outline, quad);
  }
  if (magnified) texture.EndMagnifiedDraw();
  if (oneLevel) texture.EndLevelDraw();

  if (noZWrite_) rci.GLStates->SetDepthWriteMask(depthWrite);
  glPopMatrix();
}

}  // namespace platform
