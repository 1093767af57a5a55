#pragma once
// Managers that draw each particle as a camera-facing textured square: the sprite base with
// its shape, texture and colour modes, and the point-light manager whose sprite is a soft
// glow.

#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "effects/particle_fx_manager.h"
#include "platform/gl_handles.h"

namespace effects {

// A fixed underlying type, so a value from outside the four is defined and can be refused.
enum TSpriteColorMode : int { scmFade, scmInner, scmOuter, scmNone };
enum TSpritesPerTexture { sptOne, sptFour };

// The square of RGBA pixels a sprite texture is painted into before it is uploaded; row 0
// is the row at texture coordinate t = 0.
struct TSpriteImage {
  int Size = 0;
  std::vector<std::uint8_t> Pixels;

  void Resize(int size) {
    Size = size;
    Pixels.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
  }
  std::uint8_t* Pixel(int x, int y) {
    return &Pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(Size) +
                    static_cast<std::size_t>(x)) *
                   4];
  }
};

class TGLBaseSpritePFXManager : public TGLLifeColoredPFXManager {
 public:
  TGLBaseSpritePFXManager() = default;

  // Width / height of the sprite, kept within [0.001, 1000].
  float AspectRatio() const { return aspectRatio_; }
  void SetAspectRatio(float ratio);
  // Turn of every sprite about the viewing axis, radians, counter-clockwise as seen.
  float Rotation() const { return rotation_; }
  void SetRotation(float radians);
  // Another sprite manager whose texture this one draws with. A chain that would lead back
  // to this manager is refused; the link clears itself when the other manager goes.
  TGLBaseSpritePFXManager* ShareSprites() const { return shareSprites_; }
  void SetShareSprites(TGLBaseSpritePFXManager* other);
  // Changing it makes the texture again at the next batch.
  TSpritesPerTexture SpritesPerTexture() const { return spritesPerTexture_; }
  void SetSpritesPerTexture(TSpritesPerTexture v);
  TSpriteColorMode ColorMode() const { return colorMode_; }
  void SetColorMode(TSpriteColorMode mode);

  GLenum TextureTarget() const override { return GL_TEXTURE_2D; }
  // Takes the camera's axes from the model-view matrix, which the renderer has loaded
  // with the view, and builds the quad's corner offsets once for the whole pass.
  void PrepareRendering(platform::TRenderContextInfo& rci) override;
  // Binds the sprite texture (made at the first batch) and opens a quad batch in every
  // colour mode but scmFade, which draws one fan per particle.
  void BeginBatch(platform::TRenderContextInfo& rci) override;
  void DrawParticle(platform::TRenderContextInfo& rci, const TGLParticle& particle) override;
  void EndBatch(platform::TRenderContextInfo& rci) override;

  // The quad's corners relative to a particle's centre in this pass: up-right, up-left,
  // down-left, down-right.
  const TQuadCorners& CornerOffsets() const { return corners_; }

 protected:
  // Paints the sprite image (its size is the painter's choice) and may change the
  // texture's internal format, which comes in as GL_RGBA.
  virtual void FillTexture(TSpriteImage& image, GLint& internalFormat) = 0;
  // How the filled image is stored. The rasteriser filters four 8-bit channels on its fast
  // path; luminance-alpha from an image whose colour channels are already equal means the
  // same as RGBA (L is the red channel), so it is stored so, for less work per fragment.
  static GLint StorageFormat(const TSpriteImage& image, GLint internalFormat);
  // The texture is made again at the next batch.
  void DiscardTexture() { texture_.DestroyHandle(); }

  void Notification(platform::TComponent* component, platform::TOperation operation) override;

 private:
  // The manager whose texture this one draws with: the end of the ShareSprites chain.
  TGLBaseSpritePFXManager& TextureOwner();
  void BindTexture(platform::TRenderContextInfo& rci);
  // Whether the quad, drawn in this pass, spans more than a pixel per texel of level 0 along
  // both window axes everywhere, so that GL samples it with the magnification filter alone.
  bool SurelyMagnified(const TQuadCorners& quad, const std::array<glm::vec2, 4>& tex) const;
  // Samples the bound texture's level 0 with the magnification filter, or its mipmaps again.
  void SampleLevelZero(bool levelZero);

  float aspectRatio_ = 1.0f;
  float rotation_ = 0.0f;
  TGLBaseSpritePFXManager* shareSprites_ = nullptr;
  TSpritesPerTexture spritesPerTexture_ = sptOne;
  TSpriteColorMode colorMode_ = scmInner;
  platform::TGLTextureHandle texture_;
  // Set by PrepareRendering for the pass.
  TQuadCorners corners_{};
  platform::TAffineVector viewAxis_{0.0f, 0.0f, 1.0f};
  TSpritesPerTexture passSprites_ = sptOne;
  // Set by PrepareRendering for the pass: where particles land in the window, and whether
  // their texture coordinates reach the sampler as given (no texture matrix, no generation).
  platform::TMatrix toWindow_{1.0f};
  bool ownCoordinates_ = false;
  // The texture's side, set when it is made.
  int textureSide_ = 0;
  // Within a batch.
  int batchSide_ = 0;
  bool batchLevelZero_ = false;
};

class TGLPointLightPFXManager : public TGLBaseSpritePFXManager {
 public:
  INTRO_COMPONENT_CLASS(TGLPointLightPFXManager)
  TGLPointLightPFXManager() = default;

  // The glow texture is 2^TexMapSize pixels square, kept within [3, 9] (8 to 512); a new
  // size makes the texture again at the next batch.
  int TexMapSize() const { return texMapSize_; }
  void SetTexMapSize(int size);

 protected:
  // A disc inscribed in the square, brightest at the centre and falling linearly to 0 at
  // the rim, in luminance and alpha alike.
  void FillTexture(TSpriteImage& image, GLint& internalFormat) override;

 private:
  int texMapSize_ = 5;
};

}  // namespace effects
