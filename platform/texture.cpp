#include "platform/texture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/texel_reach.h"

namespace platform {
namespace {

// Rows bottom first (GL's t = 0 is the bottom edge), gamma applied to the colour channels.
std::vector<std::uint8_t> BottomUpRGBA(const TPicture& picture, float gamma) {
  const int w = picture.Width;
  const int h = picture.Height;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
  std::uint8_t lut[256];
  for (int i = 0; i < 256; ++i) {
    lut[i] = gamma == 1.0f
                 ? static_cast<std::uint8_t>(i)
                 : static_cast<std::uint8_t>(std::lround(255.0 * std::pow(i / 255.0, 1.0 / gamma)));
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

// Each texel's colour and alpha as GL's texture environment takes them for the format:
// colour the largest of red, green and blue (the fragment's own, so at most 255, for alpha
// textures), alpha 255 for formats without one.
void DescribeReach(TTexelReach& reach, const std::vector<std::uint8_t>& pixels, int w, int h,
                   bool greyBytes, TGLTextureFormat format) {
  const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  std::vector<std::uint8_t> colour(n), alpha(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* p = &pixels[greyBytes ? i : i * 4];
    switch (format) {
      case tfAlpha:
        colour[i] = 255, alpha[i] = p[3];
        break;
      case tfLuminance:
        colour[i] = p[0], alpha[i] = 255;
        break;
      case tfIntensity:
        colour[i] = alpha[i] = p[0];
        break;
      case tfLuminanceAlpha:
        colour[i] = p[0], alpha[i] = p[3];
        break;
      case tfRGB:
        colour[i] = std::max({p[0], p[1], p[2]}), alpha[i] = 255;
        break;
      case tfDefault:
      case tfRGBA:
        colour[i] = std::max({p[0], p[1], p[2]}), alpha[i] = p[3];
        break;
    }
  }
  reach.Build(colour, alpha, w, h);
}

// A fountain's particles are copies of one sprite, each with its own GL texture of the same
// picture: they share one description of it, made by the first.
std::shared_ptr<const TTexelReach> SharedReach(const std::shared_ptr<const TPicture>& picture,
                                               TGLTextureFormat format, float gamma,
                                               const std::vector<std::uint8_t>& pixels,
                                               bool greyBytes) {
  struct TEntry {
    std::weak_ptr<const TPicture> picture;
    TGLTextureFormat format;
    float gamma;
    std::weak_ptr<const TTexelReach> reach;
  };
  static std::vector<TEntry> entries;
  std::erase_if(entries, [](const TEntry& e) { return e.picture.expired() || e.reach.expired(); });
  for (const TEntry& e : entries) {
    if (e.format != format || e.gamma != gamma || e.picture.lock() != picture) continue;
    if (std::shared_ptr<const TTexelReach> reach = e.reach.lock()) return reach;
  }
  auto reach = std::make_shared<TTexelReach>();
  DescribeReach(*reach, pixels, picture->Width, picture->Height, greyBytes, format);
  entries.push_back({picture, format, gamma, reach});
  return reach;
}

GLint InternalFormat(TGLTextureFormat format) {
  switch (format) {
    case tfRGB:
      return GL_RGB8;
    case tfAlpha:
      return GL_ALPHA8;
    case tfLuminance:
      return GL_LUMINANCE8;
    case tfLuminanceAlpha:
      return GL_LUMINANCE8_ALPHA8;
    case tfIntensity:
      return GL_INTENSITY8;
    case tfDefault:
    case tfRGBA:
      break;
  }
  return GL_RGBA8;
}

GLint EnvMode(TGLTextureMode mode) {
  switch (mode) {
    case tmDecal:
      return GL_DECAL;
    case tmModulate:
      return GL_MODULATE;
    case tmBlend:
      return GL_BLEND;
    case tmReplace:
      return GL_REPLACE;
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

GLenum ToGL(TGLMagFilter filter) {
  return filter == maNearest ? GL_NEAREST : GL_LINEAR;
}

bool IsMipmapFilter(TGLMinFilter filter) {
  return filter >= miNearestMipmapNearest;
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

int TGLTexture::ImageWidth() const {
  return picture_ ? picture_->Width : blankWidth_;
}
int TGLTexture::ImageHeight() const {
  return picture_ ? picture_->Height : blankHeight_;
}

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
    reach_.reset();
    // Render targets are sampled without mipmaps: only level 0 is ever refreshed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    const std::vector<std::uint8_t> black(
        static_cast<std::size_t>(std::max(w, 1)) * std::max(h, 1) * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, InternalFormat(format_), std::max(w, 1), std::max(h, 1), 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, black.data());
    return;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(ToGL(minFilter_)));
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
  reach_.reset();
  if (w <= TTexelReach::kSideLimit && h <= TTexelReach::kSideLimit) {
    reach_ = SharedReach(picture_, format_, gamma_, pixels, layout == GL_LUMINANCE);
  }
  if (IsMipmapFilter(minFilter_)) {
    gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, w, h, layout, GL_UNSIGNED_BYTE, pixels.data());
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

const TTexelReach& TGLTexture::Reach() const {
  static const TTexelReach kNowhere;
  return reach_ ? *reach_ : kNowhere;
}

bool TGLTexture::KeepsAlphaZero() const {
  switch (mode_) {
    case tmModulate:
    case tmDecal:
      return true;
    case tmReplace:
      return format_ == tfLuminance || format_ == tfRGB;  // the others bring their own alpha
    case tmBlend:
      break;
  }
  // Blending, an intensity texel I mixes the alpha toward the environment's by I.
  if (format_ != tfIntensity) return true;
  GLfloat environment[4] = {};
  glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, environment);
  return environment[3] <= 0.0f;
}

bool TGLTexture::BeginMagnifiedDraw() {
  if (disabled_ || !IsMipmapFilter(minFilter_)) return false;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(ToGL(magFilter_)));
  return true;
}

void TGLTexture::EndMagnifiedDraw() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(ToGL(minFilter_)));
}

bool TGLTexture::BeginLevelDraw(int level) {
  if (disabled_ || !IsMipmapFilter(minFilter_)) return false;
  if (!std::has_single_bit(static_cast<unsigned>(std::max(ImageWidth(), 0))) ||
      !std::has_single_bit(static_cast<unsigned>(std::max(ImageHeight(), 0)))) {
    return false;
  }
  // Within the level, the filter the minification filter uses there.
  const bool linear = minFilter_ == miLinearMipmapNearest || minFilter_ == miLinearMipmapLinear;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  return true;
}

void TGLTexture::EndLevelDraw() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(ToGL(minFilter_)));
}

int TGLTexture::NearestLevel(float pixelsWide, float pixelsHigh) const {
  const int w = std::max(ImageWidth(), 1), h = std::max(ImageHeight(), 1);
  // Texels per pixel along the axis that shrinks most; its logarithm is the level of detail.
  const float scale =
      std::max(static_cast<float>(w) / pixelsWide, static_cast<float>(h) / pixelsHigh);
  if (!(scale > std::numbers::sqrt2_v<float>)) return 0;  // a level of detail up to 1/2
  const int last = std::bit_width(static_cast<unsigned>(std::max(w, h))) - 1;
  // ceil(lod + 1/2) - 1
  const int level = static_cast<int>(std::ceil(std::log2(scale) + 0.5f)) - 1;
  return std::min(level, last);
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
