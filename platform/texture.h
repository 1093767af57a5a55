#pragma once
// A material's texture: an image (a decoded picture or a blank one), how it is turned into
// a GL texture (format, gamma, filters) and how it is applied (mode, coordinate generation).
// The GL texture is made lazily at the first Apply and again whenever its context is gone.

#include <functional>
#include <memory>

#include "platform/coordinates.h"
#include "platform/gl_handles.h"
#include "platform/picture.h"
#include "platform/render_context.h"

namespace platform {

class TTexelReach;

enum TGLTextureMode { tmDecal, tmModulate, tmBlend, tmReplace };
enum TGLTextureFormat {
  tfDefault,
  tfRGB,
  tfRGBA,
  tfAlpha,
  tfLuminance,
  tfLuminanceAlpha,
  tfIntensity
};
enum TGLTextureCompression { tcDefault, tcNone, tcStandard, tcHighQuality, tcHighSpeed };
enum TGLTextureMappingMode { tmmUser, tmmObjectLinear, tmmEyeLinear, tmmSphere };
enum TGLMagFilter { maNearest, maLinear };
enum TGLMinFilter {
  miNearest,
  miLinear,
  miNearestMipmapNearest,
  miLinearMipmapNearest,
  miNearestMipmapLinear,
  miLinearMipmapLinear
};

GLenum ToGL(TGLMinFilter filter);
GLenum ToGL(TGLMagFilter filter);
bool IsMipmapFilter(TGLMinFilter filter);

class TGLTexture {
 public:
  TGLTexture();
  TGLTexture(const TGLTexture&) = delete;
  TGLTexture& operator=(const TGLTexture&) = delete;

  // Copies every setting and shares the image; the GL texture is made anew.
  void Assign(const TGLTexture& source);

  void SetImage(std::shared_ptr<const TPicture> picture);
  // An all-black image of the given size, for textures filled by rendering.
  void SetBlankImage(int width, int height);
  int ImageWidth() const;
  int ImageHeight() const;
  const TPicture* Picture() const { return picture_.get(); }

  bool Disabled() const { return disabled_; }
  void SetDisabled(bool v) { Set(disabled_, v, false); }
  float ImageGamma() const { return gamma_; }
  void SetImageGamma(float v) { Set(gamma_, v, true); }
  TGLTextureMode TextureMode() const { return mode_; }
  // How grey formats are stored depends on the mode, so a change of mode may rebuild.
  void SetTextureMode(TGLTextureMode v) {
    Set(mode_, v, format_ == tfLuminance || format_ == tfIntensity);
  }
  TGLTextureFormat TextureFormat() const { return format_; }
  void SetTextureFormat(TGLTextureFormat v) { Set(format_, v, true); }
  TGLTextureCompression Compression() const { return compression_; }
  void SetCompression(TGLTextureCompression v) { Set(compression_, v, false); }
  TGLTextureMappingMode MappingMode() const { return mapping_; }
  void SetMappingMode(TGLTextureMappingMode v) { Set(mapping_, v, false); }
  TGLMinFilter MinFilter() const { return minFilter_; }
  void SetMinFilter(TGLMinFilter v) { Set(minFilter_, v, true); }
  TGLMagFilter MagFilter() const { return magFilter_; }
  void SetMagFilter(TGLMagFilter v) { Set(magFilter_, v, true); }
  TGLCoordinates& MappingSCoordinates() { return mappingS_; }
  TGLCoordinates& MappingTCoordinates() { return mappingT_; }

  // Where the image as last built into the GL texture can bring anything to a fragment;
  // empty for a blank image and for one too large to describe.
  const TTexelReach& Reach() const;

  // Whether a fragment of alpha 0 keeps alpha 0 through this texture's environment (with
  // the environment colour in force), so that an alpha test drops it.
  bool KeepsAlphaZero() const;

  // The GL texture, made now if needed; needs a current context.
  GLuint Handle();
  void Apply(TRenderContextInfo& rci);
  void UnApply(TRenderContextInfo& rci);

  // Pixels per texel past which the rasteriser's approximate level of detail is surely below
  // zero, so that GL magnifies: the margin every "sampled from level 0 alone" choice keeps.
  static constexpr float kSurelyMagnified = 1.1f;

  // For a draw in which this texture, already applied, spans at least its own size in
  // pixels along both screen axes everywhere: GL then takes the magnification filter for
  // every fragment and the mipmaps go unread, so sampling level 0 with that filter gives the
  // same pixels and spares the rasteriser a level of detail per fragment. Returns whether
  // the filter was changed; EndMagnifiedDraw must then follow the draw.
  bool BeginMagnifiedDraw();
  void EndMagnifiedDraw();

  // For a draw, with this texture applied, that may sample a little differently from GL's
  // mipmapping (see TRenderContextInfo::singleLevelSampling): samples mipmap `level` alone,
  // filtered within it as the minification filter does, even where that filter would blend
  // two levels or GL would magnify. Only for an image whose sides are powers of two, whose
  // levels are its own halvings. Returns whether it did; EndLevelDraw must then follow the
  // draw.
  bool BeginLevelDraw(int level);
  void EndLevelDraw();
  // The level GL's nearest-level rule takes for a draw spanning `pixelsWide` x `pixelsHigh`
  // with the whole image, clamped to the last level.
  int NearestLevel(float pixelsWide, float pixelsHigh) const;

  // Replaces the texture's pixels with the current read framebuffer's rectangle (for
  // effects that render into a texture). The rectangle is the image's size.
  void CopyFromFramebuffer(TGLStateCache& states, int x, int y);

  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

 private:
  template <class T>
  void Set(T& field, const T& value, bool rebuild) {
    if (field == value) return;
    field = value;
    if (rebuild) dirty_ = true;
    if (onChange_) onChange_();
  }
  void Build();

  std::shared_ptr<const TPicture> picture_;
  int blankWidth_ = 0;
  int blankHeight_ = 0;
  bool disabled_ = true;
  float gamma_ = 1.0f;
  TGLTextureMode mode_ = tmDecal;
  TGLTextureFormat format_ = tfDefault;
  TGLTextureCompression compression_ = tcDefault;
  TGLTextureMappingMode mapping_ = tmmUser;
  TGLMinFilter minFilter_ = miLinearMipmapLinear;
  TGLMagFilter magFilter_ = maLinear;
  TGLCoordinates mappingS_{TVector(1, 0, 0, 0)};
  TGLCoordinates mappingT_{TVector(0, 1, 0, 0)};
  TGLTextureHandle handle_;
  bool dirty_ = true;
  std::shared_ptr<const TTexelReach> reach_;
  std::function<void()> onChange_;
};

}  // namespace platform
