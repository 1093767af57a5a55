#include "platform/sprite_outline.h"

#include <algorithm>
#include <cmath>

#include "platform/state_cache.h"
#include "platform/texel_reach.h"

namespace platform {
namespace {

// An 8-bit blender adds colour x/255 times alpha y/255 as x*y/255, rounded; so does a float
// one, before its result is rounded to 8 bits. Either way a product up to this adds 0.
constexpr float kLargestInvisibleProduct = 127.0f;
// Colours reach the blender through float arithmetic: a bound is taken a little high.
constexpr float kRoundingSlack = 1.0f + 1e-4f;
// Each band is one more draw of the quad, with the scissor changed: on the software
// rasteriser that costs about as much as shading this many fragments more. The outline
// takes the number of bands (or the whole quad) that costs least by that measure.
constexpr long kDrawCostInPixels = 4096;

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
float LargestColour(const TVector& c) {
  return Clamp01(std::max({c.r, c.g, c.b}));
}
bool Black(const TVector& c) {
  return c.r <= 0.0f && c.g <= 0.0f && c.b <= 0.0f;
}

// A fragment's colour is at most colourScale times its texel's colour when byColour, else
// colourScale; its alpha likewise (texel values as fractions of 255).
struct TFragmentBound {
  bool byColour;
  float colourScale;
  bool byAlpha;
  float alphaScale;
};

// The texture environment's result for a fragment of colour up to `colour` and alpha
// `alpha` before texturing.
TFragmentBound BoundOf(const TGLTexture& texture, float colour, float alpha) {
  const TGLTextureFormat format = texture.TextureFormat();
  const bool hasAlpha = format != tfLuminance && format != tfRGB;
  const bool hasColour = format != tfAlpha;
  switch (texture.TextureMode()) {
    case tmModulate:
      return {hasColour, colour, hasAlpha, alpha};
    case tmReplace:
      return {hasColour, hasColour ? 1.0f : colour, hasAlpha, hasAlpha ? 1.0f : alpha};
    case tmBlend: {
      // The colour runs from the fragment's at texel 0 to the environment's at 1, and so
      // does an intensity texel's alpha: a texel of 0 keeps the fragment as it was.
      if (format != tfIntensity) return {false, 1.0f, hasAlpha, alpha};
      TVector environment;
      glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, &environment.r);
      return {false, 1.0f, false, std::max(alpha, Clamp01(environment.a))};
    }
    case tmDecal:
      break;
  }
  return {false, 1.0f, false, alpha};
}

// The largest colour channel of the fragment before texturing; `scaled` tells whether the
// texture's colour then scales it (fog and a secondary colour come after).
float FragmentColour(const TGLMaterial& material, bool& scaled) {
  scaled = glIsEnabled(GL_FOG) == GL_FALSE && glIsEnabled(GL_COLOR_SUM) == GL_FALSE;
  const TGLFaceProperties& face = material.FrontProperties();
  if (material.MaterialOptions() & moNoLighting) return LargestColour(face.Diffuse().Color());
  if (glIsEnabled(GL_COLOR_MATERIAL)) return 1.0f;
  // Every light's share is scaled by one of these colours: without them, the emission.
  if (Black(face.Ambient().Color()) && Black(face.Diffuse().Color()) &&
      Black(face.Specular().Color())) {
    return LargestColour(face.Emission().Color());
  }
  if (!Black(face.Specular().Color())) {
    GLint control = 0;
    glGetIntegerv(GL_LIGHT_MODEL_COLOR_CONTROL, &control);
    if (control == GL_SEPARATE_SPECULAR_COLOR) scaled = false;
  }
  return 1.0f;
}

// Whether a fragment that passes the alpha test and adds 0 to every colour byte leaves the
// target as it was: blending adds, channels have 8 bits, and neither depth nor stencil is
// written. `alphaKept` tells whether the target has an alpha channel, to which the
// fragment's alpha times itself is added.
bool FaintFragmentsLeaveNoTrace(const TRenderContextInfo& rci, bool& alphaKept) {
  if (glIsEnabled(GL_DEPTH_TEST) && rci.GLStates->DepthWriteMask()) return false;
  if (glIsEnabled(GL_STENCIL_TEST) || glIsEnabled(GL_COLOR_LOGIC_OP)) return false;
  GLint rgbEquation = 0, alphaEquation = 0;
  glGetIntegerv(GL_BLEND_EQUATION_RGB, &rgbEquation);
  glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &alphaEquation);
  if (rgbEquation != GL_FUNC_ADD || alphaEquation != GL_FUNC_ADD) return false;
  GLint bits[4] = {};
  glGetIntegerv(GL_RED_BITS, &bits[0]);
  glGetIntegerv(GL_GREEN_BITS, &bits[1]);
  glGetIntegerv(GL_BLUE_BITS, &bits[2]);
  glGetIntegerv(GL_ALPHA_BITS, &bits[3]);
  if (bits[0] != 8 || bits[1] != 8 || bits[2] != 8 || (bits[3] != 0 && bits[3] != 8)) {
    return false;
  }
  alphaKept = bits[3] != 0;
  return true;
}

// The largest level in 0..255 at which `dead` holds (it holds for every level below), or -1.
template <class Dead>
int LargestDeadLevel(Dead dead) {
  if (!dead(0)) return -1;
  int low = 0, high = 255;
  while (low < high) {
    const int mid = (low + high + 1) / 2;
    if (dead(mid)) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  return low;
}

struct TDeadLevels {
  std::array<int, 3> level{-1, -1, -1};  // per TTexelStrength; -1: that strength tells nothing
  bool Any() const { return level[0] >= 0 || level[1] >= 0 || level[2] >= 0; }
};

TDeadLevels DeadLevels(const TGLMaterial& material, float vertexAlpha,
                       const TRenderContextInfo& rci, const TTexelReach& reach) {
  TDeadLevels dead;
  const TBlendingMode blending = material.BlendingMode();
  const bool alphaTested = blending == bmTransparency || blending == bmAdditive ||
                           blending == bmAlphaTest50 || blending == bmAlphaTest100;
  if (!alphaTested) return dead;
  bool scaled = true;
  const float colour = FragmentColour(material, scaled);
  const float alpha = glIsEnabled(GL_COLOR_MATERIAL) ? 1.0f : Clamp01(vertexAlpha);
  TFragmentBound bound = BoundOf(material.Texture(), colour, alpha);
  if (!scaled) bound.byColour = false, bound.colourScale = 1.0f;
  // Alpha 0, dropped by the alpha test, is clear under any target.
  if (bound.byAlpha) dead.level[tsAlpha] = 0;
  bool alphaKept = false;
  if (blending != bmAdditive || !FaintFragmentsLeaveNoTrace(rci, alphaKept)) return dead;

  const auto x = [&](int v) {
    return std::ceil(bound.colourScale * static_cast<float>(v) * kRoundingSlack);
  };
  const auto y = [&](int v) {
    return std::ceil(bound.alphaScale * static_cast<float>(v) * kRoundingSlack);
  };
  const auto adds0 = [&](float colourByte, float alphaByte) {
    return colourByte * alphaByte <= kLargestInvisibleProduct &&
           (!alphaKept || alphaByte * alphaByte <= kLargestInvisibleProduct);
  };
  const int anyColour = bound.byColour ? reach.MaxColour() : 255;
  const int anyAlpha = bound.byAlpha ? reach.MaxAlpha() : 255;
  if (bound.byColour) {
    dead.level[tsColour] = LargestDeadLevel([&](int v) { return adds0(x(v), y(anyAlpha)); });
  }
  if (bound.byAlpha) {
    dead.level[tsAlpha] = std::max(
        dead.level[tsAlpha], LargestDeadLevel([&](int v) { return adds0(x(anyColour), y(v)); }));
  }
  if (bound.byColour && bound.byAlpha) {
    dead.level[tsBoth] = LargestDeadLevel([&](int v) { return adds0(x(v), y(v)); });
  }
  return dead;
}

// The footprints of `row` that can show: the narrowest range every strength allows.
struct TSpan {
  int first;
  int last;
  bool Empty() const { return first > last; }
};

TSpan LiveSpan(const TTexelReach& reach, const TDeadLevels& dead, int row) {
  TSpan span{0, reach.Width() - 1};
  for (const TTexelStrength s : {tsColour, tsAlpha, tsBoth}) {
    const int level = dead.level[s];
    if (level < 0) continue;
    span.first = std::max(span.first, reach.First(s, row, level));
    span.last = std::min(span.last, reach.Last(s, row, level));
  }
  return span;
}

// Texel units along one axis of the sprite to window coordinates and back: the texture runs
// from `origin` (0 or 1) at window coordinate `low` to the other end at `high`.
struct TAxis {
  float low;
  float high;
  float origin;
  int texels;
  float ToWindow(float texel) const {
    const float s = texel / static_cast<float>(texels);
    const float along = origin == 0.0f ? s : 1.0f - s;
    return low + along * (high - low);
  }
  float ToTexel(float window) const {
    const float along = (window - low) / (high - low);
    return (origin == 0.0f ? along : 1.0f - along) * static_cast<float>(texels);
  }
  // The pixels (first, last) whose centres may lie between texel coordinates a and b, a
  // pixel more each side for the rasteriser's own rounding.
  std::pair<int, int> Pixels(float a, float b) const {
    const float p = ToWindow(a), q = ToWindow(b);
    return {static_cast<int>(std::floor(std::min(p, q))) - 1,
            static_cast<int>(std::ceil(std::max(p, q))) + 1};
  }
};

}  // namespace

TSpriteOutline SpriteOutline(const TGLMaterial& material, float vertexAlpha,
                             const TRenderContextInfo& rci, const TMatrix& toClip, float halfWidth,
                             float halfHeight, bool mirrorU, bool mirrorV) {
  TSpriteOutline outline;
  const TTexelReach& reach = material.Texture().Reach();
  if (reach.Empty()) return outline;
  const TDeadLevels dead = DeadLevels(material, vertexAlpha, rci, reach);
  if (!dead.Any()) return outline;

  // In the screen plane the quad is an upright rectangle and its texture affine across it;
  // a projection that is not (w varying across the quad) keeps it whole.
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const auto window = [&](float x, float y, float& w) {
    const TVector c = toClip * TVector(x, y, 0.0f, 1.0f);
    w = c.w;
    return TAffineVector(static_cast<float>(viewport[0]) +
                             (c.x / c.w + 1.0f) * 0.5f * static_cast<float>(viewport[2]),
                         static_cast<float>(viewport[1]) +
                             (c.y / c.w + 1.0f) * 0.5f * static_cast<float>(viewport[3]),
                         0.0f);
  };
  float w0 = 0, w1 = 0, w2 = 0;
  const TAffineVector low = window(-halfWidth, -halfHeight, w0);
  const TAffineVector high = window(halfWidth, halfHeight, w1);
  const TAffineVector side = window(halfWidth, -halfHeight, w2);
  if (w0 <= 0.0f || std::abs(w1 - w0) > 1e-5f * w0 || std::abs(w2 - w0) > 1e-5f * w0) {
    return outline;
  }
  if (std::abs(side.x - high.x) > 1e-3f || std::abs(side.y - low.y) > 1e-3f) return outline;
  if (std::abs(high.x - low.x) < 1.0f || std::abs(high.y - low.y) < 1.0f) return outline;
  const TAxis across{low.x, high.x, mirrorU ? 1.0f : 0.0f, reach.Width()};
  const TAxis up{low.y, high.y, mirrorV ? 1.0f : 0.0f, reach.Height()};

  // Footprint row j is sampled for v from j + 0.5 to j + 1.5; half a texel more each way
  // for coordinates a rounding off. The row that wraps round leaves the whole height.
  const int rows = reach.Height();
  std::array<TSpan, TTexelReach::kSideLimit> spans;
  int firstRow = rows, lastRow = -1;
  for (int j = 0; j < rows; ++j) {
    spans[static_cast<std::size_t>(j)] = LiveSpan(reach, dead, j);
    if (spans[static_cast<std::size_t>(j)].Empty()) continue;
    firstRow = std::min(firstRow, j);
    lastRow = j;
  }
  outline.whole = false;
  if (lastRow < 0) return outline;  // nothing can show
  const bool wrapsUp = lastRow == rows - 1;
  const std::pair<int, int> pixelRows =
      up.Pixels(wrapsUp ? 0.0f : static_cast<float>(firstRow),
                wrapsUp ? static_cast<float>(rows) : static_cast<float>(lastRow) + 2.0f);
  const int height = pixelRows.second - pixelRows.first + 1;

  // The quad in `bands` bands of equal height, and what that costs.
  const auto cut = [&](int bands, TSpriteOutline& into) {
    into.whole = false;
    into.count = 0;
    long cost = 0;
    for (int b = 0; b < bands; ++b) {
      const int top = pixelRows.first + height * b / bands;
      const int bottom = pixelRows.first + height * (b + 1) / bands - 1;
      if (bottom < top) continue;
      const float v0 = up.ToTexel(static_cast<float>(top) + 0.5f);
      const float v1 = up.ToTexel(static_cast<float>(bottom) + 0.5f);
      const int from = static_cast<int>(std::floor(std::min(v0, v1) - 1.0f));
      const int to = static_cast<int>(std::floor(std::max(v0, v1)));
      TSpan columns{reach.Width(), -1};
      for (int j = from; j <= std::min(to, from + rows - 1); ++j) {
        const TSpan span = spans[static_cast<std::size_t>(((j % rows) + rows) % rows)];
        if (span.Empty()) continue;
        columns.first = std::min(columns.first, span.first);
        columns.last = std::max(columns.last, span.last);
      }
      if (columns.Empty()) continue;
      const bool wrapsAcross = columns.last == reach.Width() - 1;
      const std::pair<int, int> pixelColumns =
          across.Pixels(wrapsAcross ? 0.0f : static_cast<float>(columns.first),
                        wrapsAcross ? static_cast<float>(reach.Width())
                                    : static_cast<float>(columns.last) + 2.0f);
      const TScissorBox box{pixelColumns.first, top, pixelColumns.second - pixelColumns.first + 1,
                            bottom - top + 1};
      into.bands[static_cast<std::size_t>(into.count++)] = box;
      cost += static_cast<long>(box.width) * box.height + kDrawCostInPixels;
    }
    return cost;
  };
  const long whole = static_cast<long>(std::abs(high.x - low.x) * std::abs(high.y - low.y));
  long best = whole;
  outline.whole = true;
  TSpriteOutline candidate;
  for (int bands = 1; bands <= TSpriteOutline::kMaxBands; ++bands) {
    const long cost = cut(bands, candidate);
    if (cost < best) {
      best = cost;
      outline = candidate;
    }
  }
  return outline;
}

}  // namespace platform
