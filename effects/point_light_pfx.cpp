#include "effects/point_light_pfx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat2x2.hpp>

#include "platform/assert.h"
#include "platform/texture.h"

namespace effects {
namespace {

using TTexCoords = std::array<glm::vec2, 4>;

// Texture coordinates of the corners (up-right, up-left, down-left, down-right): the whole
// texture, or with four sprites per texture the quarter picked by the particle's ID.
constexpr TTexCoords kWholeTexture = {{{1.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}}};
// Indexed by the low two bits of the ID: ID 6 gives 2, the quarter with s from 0.5 to 1 and t from
// 0 to 0.5.
constexpr std::array<TTexCoords, 4> kQuarters = {{
    {{{1.0f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.5f}}},
    {{{0.5f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {0.5f, 0.5f}}},
    {{{1.0f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.0f}, {1.0f, 0.0f}}},
    {{{0.5f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {0.5f, 0.0f}}},
}};

// The modes that put every particle of a run into one quad batch.
bool DrawsQuadBatch(TSpriteColorMode mode) {
  // scmFade is left out because its fans open and close their own glBegin, which cannot be nested.
  // BeginBatch and EndBatch both ask here, so the colour mode must not change between them.
  return mode == scmInner || mode == scmOuter || mode == scmNone;
}

// GL takes the magnification filter where the level of detail is below 0, that is where a
// pixel step along each window axis moves less than a texel; the rasteriser approximates
// the level, so a quad counts as magnified only past the textures' common margin.
constexpr float kSurelyMagnified = platform::TGLTexture::kSurelyMagnified;
// Corners whose clip w differ by more than this fraction are not taken for a quad parallel
// to the window, along which the texel rate would be the same everywhere.
constexpr float kFlatDepth = 1e-4f;

// The larger of the texels moved per window pixel along x and along y, over the triangle
// (a, b, c): GL's scale factor, which its level of detail is the logarithm of, is at most
// that.
float TexelsPerPixel(const glm::vec2& pa, const glm::vec2& pb, const glm::vec2& pc,
                     const glm::vec2& ta, const glm::vec2& tb, const glm::vec2& tc) {
  const glm::mat2 window(pb - pa, pc - pa);
  const float det = glm::determinant(window);
  if (!(std::abs(det) > 1e-6f)) return std::numeric_limits<float>::infinity();
  // Texels per window pixel: its columns are the texel steps of one pixel along x and y.
  const glm::mat2 rate = glm::mat2(tb - ta, tc - ta) * glm::inverse(window);
  return std::max(glm::length(rate[0]), glm::length(rate[1]));
}

// Needs an open glBegin, and both arrays in the same corner order.
void DrawQuadCorners(const TQuadCorners& quad, const TTexCoords& tex) {
  for (std::size_t i = 0; i < quad.size(); ++i) {
    glTexCoord2fv(glm::value_ptr(tex[i]));
    glVertex3fv(glm::value_ptr(quad[i]));
  }
}

}  // namespace

void TGLBaseSpritePFXManager::SetAspectRatio(float ratio) {
  // The lower bound keeps PrepareRendering from dividing by zero or taking the root of a negative
  // ratio.
  ratio = std::clamp(ratio, 0.001f, 1000.0f);
  if (ratio == aspectRatio_) return;
  aspectRatio_ = ratio;
  NotifyChange();
}

void TGLBaseSpritePFXManager::SetRotation(float radians) {
  if (radians == rotation_) return;
  rotation_ = radians;
  NotifyChange();
}

void TGLBaseSpritePFXManager::SetShareSprites(TGLBaseSpritePFXManager* other) {
  if (other == shareSprites_) return;
  // Checked before anything changes. If B already shares A, giving A the value B walks from B to A
  // and is refused; passing the manager itself fails at the first step. This is what lets the loop
  // in TextureOwner end. Null skips the walk and stops the sharing.
  for (const TGLBaseSpritePFXManager* link = other; link; link = link->shareSprites_) {
    INTRO_ASSERT(link != this, "ShareSprites: " + Name() + " would end up sharing its own sprites");
  }
  if (shareSprites_) RemoveFreeNotification(shareSprites_);
  shareSprites_ = other;
  if (shareSprites_) FreeNotification(shareSprites_);
  NotifyChange();
}

void TGLBaseSpritePFXManager::SetSpritesPerTexture(TSpritesPerTexture v) {
  if (v == spritesPerTexture_) return;
  spritesPerTexture_ = v;
  DiscardTexture();
  NotifyChange();
}

void TGLBaseSpritePFXManager::SetColorMode(TSpriteColorMode mode) {
  if (mode == colorMode_) return;
  colorMode_ = mode;
  NotifyChange();
}

void TGLBaseSpritePFXManager::Notification(platform::TComponent* component,
                                           platform::TOperation operation) {
  // SetShareSprites asked for this notice; without the reset TextureOwner would follow a dangling
  // pointer.
  if (operation == platform::opRemove && component == shareSprites_) shareSprites_ = nullptr;
  TGLLifeColoredPFXManager::Notification(component, operation);
}

TGLBaseSpritePFXManager& TGLBaseSpritePFXManager::TextureOwner() {
  TGLBaseSpritePFXManager* owner = this;
  while (owner->shareSprites_) owner = owner->shareSprites_;
  return *owner;
}

void TGLBaseSpritePFXManager::PrepareRendering(platform::TRenderContextInfo& rci) {
  TGLLifeColoredPFXManager::PrepareRendering(rci);
  platform::TMatrix view;
  glGetFloatv(GL_MODELVIEW_MATRIX, glm::value_ptr(view));
  // The rows of the view's rotation are the camera's axes in world coordinates.
  const platform::TAffineVector right =
      platform::TAffineVector(view[0][0], view[1][0], view[2][0]) *
      (std::sqrt(aspectRatio_) * ParticleSize);
  const platform::TAffineVector up = platform::TAffineVector(view[0][1], view[1][1], view[2][1]) *
                                     (ParticleSize / std::sqrt(aspectRatio_));
  viewAxis_ = platform::TAffineVector(view[0][2], view[1][2], view[2][2]);
  for (std::size_t i = 0; i < corners_.size(); ++i) {
    const float angle =
        static_cast<float>(i) * std::numbers::pi_v<float> / 2.0f + std::numbers::pi_v<float> / 4.0f;
    corners_[i] = right * std::cos(angle) + up * std::sin(angle);
  }
  if (rotation_ != 0.0f) {
    const glm::quat turn = glm::angleAxis(rotation_, glm::normalize(viewAxis_));
    for (platform::TAffineVector& corner : corners_) corner = turn * corner;
  }
  passSprites_ = TextureOwner().spritesPerTexture_;

  platform::TMatrix projection, texture;
  glGetFloatv(GL_PROJECTION_MATRIX, glm::value_ptr(projection));
  glGetFloatv(GL_TEXTURE_MATRIX, glm::value_ptr(texture));
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  // Clip space to window pixels, up to the viewport's offset, which changes no distance.
  const platform::TMatrix toPixels =
      glm::scale(platform::TMatrix(1.0f),
                 platform::TAffineVector(static_cast<float>(viewport[2]) * 0.5f,
                                         static_cast<float>(viewport[3]) * 0.5f, 1.0f));
  toWindow_ = toPixels * projection * view;
  ownCoordinates_ = texture == platform::TMatrix(1.0f) && !glIsEnabled(GL_TEXTURE_GEN_S) &&
                    !glIsEnabled(GL_TEXTURE_GEN_T);
}

bool TGLBaseSpritePFXManager::SurelyMagnified(const TQuadCorners& quad,
                                              const TTexCoords& tex) const {
  if (!ownCoordinates_ || batchSide_ <= 0) return false;
  std::array<glm::vec2, 4> window, texels;
  float firstW = 0.0f;
  for (std::size_t i = 0; i < quad.size(); ++i) {
    const platform::TVector clip = toWindow_ * platform::TVector(quad[i], 1.0f);
    if (!(clip.w > 0.0f)) return false;
    if (i == 0) firstW = clip.w;
    if (std::abs(clip.w - firstW) > kFlatDepth * firstW) return false;
    window[i] = glm::vec2(clip.x, clip.y) / clip.w;
    texels[i] = tex[i] * static_cast<float>(batchSide_);
  }
  // The quad is drawn as triangles of its corners: 0, 1, 2 and 0, 2, 3, or as a fan around
  // its centre, which lies on the same plane of texture coordinates.
  const float rate =
      std::max(TexelsPerPixel(window[0], window[1], window[2], texels[0], texels[1], texels[2]),
               TexelsPerPixel(window[0], window[2], window[3], texels[0], texels[2], texels[3]));
  return rate * kSurelyMagnified <= 1.0f;
}

void TGLBaseSpritePFXManager::SampleLevelZero(bool levelZero) {
  const bool inQuadBatch = DrawsQuadBatch(colorMode_);
  if (inQuadBatch) glEnd();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  levelZero ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
  batchLevelZero_ = levelZero;
  if (inQuadBatch) glBegin(GL_QUADS);
}

GLint TGLBaseSpritePFXManager::StorageFormat(const TSpriteImage& image, GLint internalFormat) {
  if (internalFormat != GL_LUMINANCE_ALPHA) return internalFormat;
  for (std::size_t i = 0; i < image.Pixels.size(); i += 4) {
    // One pixel with unequal colour channels, such as (90, 80, 90), is enough to keep the format
    // that was asked for.
    if (image.Pixels[i + 1] != image.Pixels[i] || image.Pixels[i + 2] != image.Pixels[i]) {
      return internalFormat;
    }
  }
  return GL_RGBA8;
}

void TGLBaseSpritePFXManager::BindTexture(platform::TRenderContextInfo& rci) {
  INTRO_ASSERT(rci.GLStates, "Sprite texture of " + Name() + " bound without a state cache");
  if (!texture_.IsEmpty()) {
    rci.GLStates->SetTexture2D(0, texture_.Handle());
    return;
  }
  texture_.AllocateHandle();
  // A new name may be one the cache still remembers as bound from before it was deleted.
  rci.GLStates->ResetTextureBindings();
  rci.GLStates->SetTexture2D(0, texture_.Handle());
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  TSpriteImage image;
  GLint internalFormat = GL_RGBA;
  FillTexture(image, internalFormat);
  gluBuild2DMipmaps(GL_TEXTURE_2D, StorageFormat(image, internalFormat), image.Size, image.Size,
                    GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
  textureSide_ = image.Size;
}

void TGLBaseSpritePFXManager::BeginBatch(platform::TRenderContextInfo& rci) {
  TGLBaseSpritePFXManager& owner = TextureOwner();
  owner.BindTexture(rci);
  batchSide_ = owner.textureSide_;
  // A batch an error cut short may have left level 0 on (GL keeps an unchanged value
  // without work).
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  batchLevelZero_ = false;
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, colorMode_ == scmNone ? GL_REPLACE : GL_MODULATE);
  ApplyBlending();
  if (DrawsQuadBatch(colorMode_)) glBegin(GL_QUADS);
}

void TGLBaseSpritePFXManager::DrawParticle(platform::TRenderContextInfo& /*rci*/,
                                           const TGLParticle& particle) {
  const float age = static_cast<float>(CurrentTime - particle.CreationTime);
  const float scale = SizeScaleAt(age).value_or(1.0f) * particle.EffectScale;
  TQuadCorners quad;
  for (std::size_t i = 0; i < quad.size(); ++i) quad[i] = corners_[i] * scale + particle.Position;
  RotateQuad(quad, age, particle.Position, viewAxis_);
  const TTexCoords& tex = passSprites_ == sptFour
                              ? kQuarters[static_cast<std::size_t>(particle.ID & 3)]
                              : kWholeTexture;
  // Sampled with the magnification filter anyway, a quad drawn from level 0 alone gives the
  // same pixels for less work per fragment.
  const bool levelZero = SurelyMagnified(quad, tex);
  if (levelZero != batchLevelZero_) SampleLevelZero(levelZero);
  switch (colorMode_) {
    case scmFade: {
      platform::TVector inner, outer;
      ColorsAt(age, inner, outer);
      glBegin(GL_TRIANGLE_FAN);
      glColor4fv(glm::value_ptr(inner));
      const glm::vec2 centre = (tex[0] + tex[2]) * 0.5f;
      glTexCoord2fv(glm::value_ptr(centre));
      glVertex3fv(glm::value_ptr(particle.Position));
      glColor4fv(glm::value_ptr(outer));
      DrawQuadCorners(quad, tex);
      glTexCoord2fv(glm::value_ptr(tex[0]));
      glVertex3fv(glm::value_ptr(quad[0]));
      glEnd();
      break;
    }
    case scmInner:
      glColor4fv(glm::value_ptr(InnerColorAt(age)));
      DrawQuadCorners(quad, tex);
      break;
    case scmOuter:
      glColor4fv(glm::value_ptr(OuterColorAt(age)));
      DrawQuadCorners(quad, tex);
      break;
    case scmNone:
      DrawQuadCorners(quad, tex);
      break;
    default:
      INTRO_ASSERT(false, Name() + ": colour mode " + std::to_string(colorMode_) +
                              " is not one of scmFade, scmInner, scmOuter, scmNone");
  }
}

void TGLBaseSpritePFXManager::EndBatch(platform::TRenderContextInfo& /*rci*/) {
  if (DrawsQuadBatch(colorMode_)) glEnd();
  if (batchLevelZero_) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    batchLevelZero_ = false;
  }
  RestoreBlending();
}

void TGLPointLightPFXManager::SetTexMapSize(int size) {
  // Clamped before the comparison, so asking for 12 when the size is already 9 keeps the texture.
  size = std::clamp(size, 3, 9);
  if (size == texMapSize_) return;
  texMapSize_ = size;
  DiscardTexture();
  NotifyChange();
}

void TGLPointLightPFXManager::FillTexture(TSpriteImage& image, GLint& internalFormat) {
  const int n = 1 << texMapSize_;
  image.Resize(n);
  internalFormat = GL_LUMINANCE_ALPHA;
  const int h = n / 2;
  const float half = static_cast<float>(h);
  // One quarter is computed and mirrored into the other three.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < h; ++x) {
      // Measures from the pixel's centre to the middle of the image, in units of the radius. For a
      // 32-pixel image x = 0 gives -0.96875 and x = 15 gives -0.03125.
      const float dx = (static_cast<float>(x) + 0.5f - half) / half;
      const float dy = (static_cast<float>(y) + 0.5f - half) / half;
      const float r2 = dx * dx + dy * dy;
      // The rim test comes first so that the product is never negative. A pixel centre is never
      // exactly in the middle, so the product stays below 256 and fits a byte: at (15, 15) of a
      // 32-pixel image it is about 244.7, stored as 244.
      const std::uint8_t v =
          r2 >= 1.0f ? 0
                     : static_cast<std::uint8_t>(static_cast<int>(256.0f * (1.0f - std::sqrt(r2))));
      for (const auto& [px, py] : {std::pair{x, y}, std::pair{n - 1 - x, y},
                                   std::pair{x, n - 1 - y}, std::pair{n - 1 - x, n - 1 - y}}) {
        std::fill_n(image.Pixel(px, py), 4, v);
      }
    }
  }
}

}  // namespace effects
