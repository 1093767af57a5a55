#include "platform/texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

// Rows bottom first (GL's t = 0 is the bottom edge), gamma applied to the colour channels.
std::vector<std::uint8_t> BottomUpRGBA(const TPicture& picture, float gamma) {
  const int w = picture.Width;
  const int h = picture.Height;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
  std::uint8_t lut[256];
  for (int i = 0; i < 256; ++i) {
    lut[i] = gamma == 1.0f ? static_cast<std::uint8_t>(i)
                           : static_cast<std::uint8_t>(
                                 std::lround(255.0 * std::pow(i / 255.0, 1.0 / gamma)));
  }
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* src = &picture.Pixels[static_cast<std::size_t>(h - 1 - y) * w * 4];
    std::uint8_t* dst = &out[static_cast<std::size_t>(y) * w * 4];
    for (int x = 0; x < w * 4; x += 4) {
      dst[x] = lut[src[x]];
      dst[x + 1] = lut[src[x + 1]];
      dst[x + 2] = lut[src[x + 2]];
      dst[x + 3] = src[x + 3];
    }
  }
  return out;
}

// One grey byte per pixel, for the single-channel formats.
std::vector<std::uint8_t> Luminance(const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> out(rgba.size() / 4);
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<std::uint8_t>(
        (rgba[i * 4] * 77 + rgba[i * 4 + 1] * 151 + rgba[i * 4 + 2] * 28) >> 8);
  }
  return out;
}

// The rasteriser filters four 8-bit channels on a fast path and one-channel formats on a
// slower general one. Under modulation an intensity texel I acts as (I, I, I, I) and a
// luminance texel L as (L, L, L, 1), so storing those four channels gives the same pixels for
// less work. (Other texture modes treat the two formats differently from RGBA.)
bool GreyStoredAsRGBA(TGLTextureFormat format, TGLTextureMode mode) {
  return mode == tmModulate && (format == tfLuminance || format == tfIntensity);
}

// Grey bytes as RGBA: grey in every colour channel, and as alpha too for intensity.
std::vector<std::uint8_t> GreyAsRGBA(const std::vector<std::uint8_t>& grey, bool greyAlpha) {
  std::vector<std::uint8_t> out(grey.size() * 4);
  for (std::size_t i = 0; i < grey.size(); ++i) {
    out[i * 4] = out[i * 4 + 1] = out[i * 4 + 2] = grey[i];
    out[i * 4 + 3] = greyAlpha ? grey[i] : 255;
  }
  return out;
}

GLint InternalFormat(TGLTextureFormat format) {
  switch (format) {
    case tfRGB: return GL_RGB8;
    case tfAlpha: return GL_ALPHA8;
    case tfLuminance: return GL_LUMINANCE8;
    case tfLuminanceAlpha: return GL_LUMINANCE8_ALPHA8;
    case tfIntensity: return GL_INTENSITY8;
    case tfDefault:
    case tfRGBA: break;
  }
  return GL_RGBA8;
}

GLint EnvMode(TGLTextureMode mode) {
  switch (mode) {
    case tmDecal: return GL_DECAL;
    case tmModulate: return GL_MODULATE;
    case tmBlend: return GL_BLEND;
    case tmReplace: return GL_REPLACE;
  }
  return GL_MODULATE;
}

}  // namespace

GLenum ToGL(TGLMinFilter filter) {
  static constexpr GLenum kFilters[] = {GL_NEAREST,
                                        GL_LINEAR,
                                        GL_NEAREST_MIPMAP_NEAREST,
                                        GL_LINEAR_MIPMAP_NEAREST,
                                        GL_NEAREST_MIPMAP_LINEAR,
                                        GL_LINEAR_MIPMAP_LINEAR};
  return kFilters[filter];
}

GLenum ToGL(TGLMagFilter filter) { return filter == maNearest ? GL_NEAREST : GL_LINEAR; }

bool IsMipmapFilter(TGLMinFilter filter) { return filter >= miNearestMipmapNearest; }

float ClearCornerReach(const TPicture& picture, TGLTextureFormat format) {
  if (format == tfLuminance || format == tfRGB || picture.Empty()) return 2.0f;
  // Intensity takes its alpha from the grey level, whose rounding may make a dim colour 0:
  // only a black texel counts as clear, which is never wrong.
  const bool alphaFromGrey = format == tfIntensity;
  const int w = picture.Width;
  const int h = picture.Height;
  float inked = -1.0f;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = &picture.Pixels[(static_cast<std::size_t>(y) * w + x) * 4];
      if (alphaFromGrey ? (p[0] | p[1] | p[2]) == 0 : p[3] == 0) continue;
      const float cx =
          std::fabs((static_cast<float>(x) + 0.5f) * 2.0f / static_cast<float>(w) - 1.0f);
      const float cy =
          std::fabs((static_cast<float>(y) + 0.5f) * 2.0f / static_cast<float>(h) - 1.0f);
      inked = std::max(inked, cx + cy);
    }
  }
  if (inked < 0.0f) return 0.0f;
  // A bilinear sample reads a texel away on level 0; on level 1 the box filter spreads ink
  // by one texel and a level-1 texel spans two: three texels of level 0 in each direction.
  const float margin = 3.0f * 2.0f / static_cast<float>(w) + 3.0f * 2.0f / static_cast<float>(h);
  return std::min(inked + margin, 2.0f);
}

TGLTexture::TGLTexture() = default;

void TGLTexture::Assign(const TGLTexture& source) {
  picture_ = source.picture_;
  blankWidth_ = source.blankWidth_;
  blankHeight_ = source.blankHeight_;
  disabled_ = source.disabled_;
  gamma_ = source.gamma_;
  mode_ = source.mode_;
  format_ = source.format_;
  compression_ = source.compression_;
  mapping_ = source.mapping_;
  minFilter_ = source.minFilter_;
  magFilter_ = source.magFilter_;
  mappingS_ = source.mappingS_;
  mappingT_ = source.mappingT_;
  dirty_ = true;
  if (onChange_) onChange_();
}

void TGLTexture::SetImage(std::shared_ptr<const TPicture> picture) {
  picture_ = std::move(picture);
  blankWidth_ = blankHeight_ = 0;
  dirty_ = true;
  if (onChange_) onChange_();
}

void TGLTexture::SetBlankImage(int width, int height) {
  picture_.reset();
  blankWidth_ = width;
  blankHeight_ = height;
  dirty_ = true;
  if (onChange_) onChange_();
}

int TGLTexture::ImageWidth() const { return picture_ ? picture_->Width : blankWidth_; }
int TGLTexture::ImageHeight() const { return picture_ ? picture_->Height : blankHeight_; }

GLuint TGLTexture::Handle() {
  if (dirty_ || handle_.IsEmpty()) Build();
  return handle_.Handle();
}

void TGLTexture::Build() {
  handle_.AllocateHandle();
  dirty_ = false;
  glBindTexture(GL_TEXTURE_2D, handle_.Handle());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(ToGL(magFilter_)));
  const int w = ImageWidth();
  const int h = ImageHeight();
  if (!picture_ || picture_->Empty()) {
    cornerReach_ = 2.0f;
    // Render targets are sampled without mipmaps: only level 0 is ever refreshed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    const std::vector<std::uint8_t> black(static_cast<std::size_t>(std::max(w, 1)) *
                                              std::max(h, 1) * 4,
                                          0);
    glTexImage2D(GL_TEXTURE_2D, 0, InternalFormat(format_), std::max(w, 1), std::max(h, 1), 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, black.data());
    return;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(ToGL(minFilter_)));
  cornerReach_ = ClearCornerReach(*picture_, format_);
  std::vector<std::uint8_t> pixels = BottomUpRGBA(*picture_, gamma_);
  GLenum layout = GL_RGBA;
  GLint internalFormat = InternalFormat(format_);
  if (GreyStoredAsRGBA(format_, mode_)) {
    pixels = GreyAsRGBA(Luminance(pixels), format_ == tfIntensity);
    internalFormat = GL_RGBA8;
  } else if (format_ == tfLuminance || format_ == tfIntensity) {
    pixels = Luminance(pixels);
    layout = GL_LUMINANCE;
  }
  if (IsMipmapFilter(minFilter_)) {
    gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, w, h, layout, GL_UNSIGNED_BYTE,
                      pixels.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, layout, GL_UNSIGNED_BYTE,
                 pixels.data());
  }
}

void TGLTexture::Apply(TRenderContextInfo& rci) {
  if (disabled_) return;
  if (dirty_ || handle_.IsEmpty()) {
    Build();  // binds behind the cache's back
    rci.GLStates->ResetTextureBindings();
  }
  rci.GLStates->SetTexture2D(0, handle_.Handle());
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, EnvMode(mode_));
  switch (mapping_) {
    case tmmUser:
      return;
    case tmmSphere:
      glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
      glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
      break;
    case tmmObjectLinear:
    case tmmEyeLinear: {
      const GLenum mode = mapping_ == tmmObjectLinear ? GL_OBJECT_LINEAR : GL_EYE_LINEAR;
      const GLenum plane = mapping_ == tmmObjectLinear ? GL_OBJECT_PLANE : GL_EYE_PLANE;
      glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, mode);
      glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, mode);
      glTexGenfv(GL_S, plane, &mappingS_.AsVector().x);
      glTexGenfv(GL_T, plane, &mappingT_.AsVector().x);
      break;
    }
  }
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_GEN_T);
}

bool TGLTexture::BeginMagnifiedDraw() {
  if (disabled_ || !IsMipmapFilter(minFilter_)) return false;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(ToGL(magFilter_)));
  return true;
}

void TGLTexture::EndMagnifiedDraw() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(ToGL(minFilter_)));
}

void TGLTexture::UnApply(TRenderContextInfo& /*rci*/) {
  if (disabled_) return;
  if (mapping_ != tmmUser) {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
  }
  glDisable(GL_TEXTURE_2D);
}

void TGLTexture::CopyFromFramebuffer(TGLStateCache& states, int x, int y) {
  if (dirty_ || handle_.IsEmpty()) {
    Build();
    states.ResetTextureBindings();
  }
  states.SetTexture2D(0, handle_.Handle());
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, ImageWidth(), ImageHeight());
}

}  // namespace platform
