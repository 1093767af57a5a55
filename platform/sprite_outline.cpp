#include "platform/sprite_outline.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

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

// Whether any of GL's clip planes is on.
bool AnyClipPlane() {
  GLint planes = 0;
  glGetIntegerv(GL_MAX_CLIP_PLANES, &planes);
  for (GLint i = 0; i < planes; ++i) {
    if (glIsEnabled(static_cast<GLenum>(GL_CLIP_PLANE0 + i))) return true;
  }
  return false;
}

// For a sprite blended as the target times the fragment (GL_DST_COLOR, GL_ZERO, added):
// whether every fragment of a footprint with only black texels writes colour 0, and alpha
// the target's times a fragment alpha that is the same everywhere, 1 (`keepsAlpha`) or 0;
// and whether every pixel the quad covers gets a fragment (no test, cull or clip drops one).
bool BlackWhereDark(const TGLMaterial& material, const TTexelReach& reach, bool& keepsAlpha) {
  if (material.BlendingMode() != bmModulate || !glIsEnabled(GL_BLEND)) return false;
  GLint func[4] = {}, equation[2] = {};
  glGetIntegerv(GL_BLEND_SRC_RGB, &func[0]);
  glGetIntegerv(GL_BLEND_SRC_ALPHA, &func[1]);
  glGetIntegerv(GL_BLEND_DST_RGB, &func[2]);
  glGetIntegerv(GL_BLEND_DST_ALPHA, &func[3]);
  glGetIntegerv(GL_BLEND_EQUATION_RGB, &equation[0]);
  glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &equation[1]);
  if (func[0] != GL_DST_COLOR || func[1] != GL_DST_COLOR || func[2] != GL_ZERO ||
      func[3] != GL_ZERO || equation[0] != GL_FUNC_ADD || equation[1] != GL_FUNC_ADD) {
    return false;
  }
  for (const GLenum test : {GL_ALPHA_TEST, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_COLOR_LOGIC_OP,
                            GL_CULL_FACE, GL_POLYGON_STIPPLE}) {
    if (glIsEnabled(test)) return false;
  }
  GLint polygonMode[2] = {};
  glGetIntegerv(GL_POLYGON_MODE, polygonMode);
  if (polygonMode[0] != GL_FILL || polygonMode[1] != GL_FILL || AnyClipPlane()) return false;
  // A black texel gives black under modulation or replacement, and an opaque one as a
  // decal, unless fog or a secondary colour is added after the texture.
  const TGLTexture& texture = material.Texture();
  const TGLTextureFormat format = texture.TextureFormat();
  const TGLTextureMode mode = texture.TextureMode();
  const bool texelAlpha = format != tfLuminance && format != tfRGB;
  const bool opaqueTexels = !texelAlpha || reach.MinAlpha() == 255;
  if (format == tfAlpha || mode == tmBlend) return false;
  // A decal is defined for colour pictures alone, and mixes in the fragment's colour by the
  // texel's alpha.
  const bool colourFormat = format == tfRGB || format == tfRGBA || format == tfDefault;
  if (mode == tmDecal && (!colourFormat || !opaqueTexels)) return false;
  bool scaled = true;
  FragmentColour(material, scaled);
  if (!scaled) return false;

  GLint alphaBits = 0;
  glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
  keepsAlpha = true;
  if (alphaBits == 0) return true;
  // The fragment's alpha: the vertex's (the lit front diffuse alpha, or the current
  // colour's) times the texel's under modulation, the texel's alone when replaced, the
  // vertex's alone as a decal.
  if (glIsEnabled(GL_COLOR_MATERIAL)) return false;
  float vertex[4] = {};
  if (glIsEnabled(GL_LIGHTING)) {
    GLint twoSided = 0;
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSided);
    if (twoSided) return false;
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, vertex);
  } else {
    glGetFloatv(GL_CURRENT_COLOR, vertex);
  }
  const float vertexAlpha = Clamp01(vertex[3]);
  float alpha = -1.0f;
  switch (mode) {
    case tmModulate:
      if (vertexAlpha == 0.0f) alpha = 0.0f;
      if (vertexAlpha == 1.0f && opaqueTexels) alpha = 1.0f;
      break;
    case tmReplace:
      if (opaqueTexels) alpha = texelAlpha ? 1.0f : vertexAlpha;
      break;
    case tmDecal:
      alpha = vertexAlpha;
      break;
    case tmBlend:
      break;
  }
  if (alpha != 0.0f && alpha != 1.0f) return false;
  keepsAlpha = alpha == 1.0f;
  return true;
}

// The viewport within the scissor, if one is on.
TScissorBox DrawableArea() {
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  TScissorBox area{viewport[0], viewport[1], viewport[2], viewport[3]};
  if (glIsEnabled(GL_SCISSOR_TEST)) {
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    const int right = std::min(area.x + area.width, box[0] + box[2]);
    const int top = std::min(area.y + area.height, box[1] + box[3]);
    area.x = std::max(area.x, box[0]);
    area.y = std::max(area.y, box[1]);
    area.width = std::max(0, right - area.x);
    area.height = std::max(0, top - area.y);
  }
  return area;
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
                             float halfHeight, bool mirrorU, bool mirrorV, bool mayClearBlack) {
  TSpriteOutline outline;
  const TTexelReach& reach = material.Texture().Reach();
  if (reach.Empty()) return outline;
  bool keepsAlpha = true;
  const bool blackens = mayClearBlack && BlackWhereDark(material, reach, keepsAlpha);
  TDeadLevels dead;
  if (blackens) {
    dead.level[tsColour] = 0;
  } else {
    dead = DeadLevels(material, vertexAlpha, rci, reach);
  }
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
  // What a modulated quad leaves out is cleared instead, over the area it covers: it must
  // cover every pixel centre of the area by a margin no rounding of its edges can cross.
  TSpriteOutline cutShape;
  cutShape.whole = false;
  if (blackens) {
    constexpr float kMargin = 0.25f;
    const TScissorBox area = DrawableArea();
    if (std::min(low.x, high.x) > static_cast<float>(area.x) + kMargin ||
        std::max(low.x, high.x) < static_cast<float>(area.x + area.width) - kMargin ||
        std::min(low.y, high.y) > static_cast<float>(area.y) + kMargin ||
        std::max(low.y, high.y) < static_cast<float>(area.y + area.height) - kMargin) {
      return outline;
    }
    cutShape.blackOutside = true;
    cutShape.keepsAlpha = keepsAlpha;
    cutShape.area = area;
  }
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
  if (lastRow < 0) return cutShape;  // nothing can show
  const bool wrapsUp = lastRow == rows - 1;
  const std::pair<int, int> pixelRows =
      up.Pixels(wrapsUp ? 0.0f : static_cast<float>(firstRow),
                wrapsUp ? static_cast<float>(rows) : static_cast<float>(lastRow) + 2.0f);
  const int height = pixelRows.second - pixelRows.first + 1;

  // The quad in `bands` bands of equal height, and what that costs.
  const auto cut = [&](int bands, TSpriteOutline& into) {
    into = cutShape;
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
    // Up to three clears a band and one more; a cleared pixel costs about a third of a
    // drawn one.
    if (into.blackOutside) {
      cost += (3L * into.count + 1) * kDrawCostInPixels +
              static_cast<long>(into.area.width) * into.area.height / 3;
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

bool SamplesOwnCoordinates(const TGLTexture& texture) {
  if (texture.MappingMode() != tmmUser) return false;
  GLint program = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  if (program != 0) return false;
  TMatrix matrix;
  glGetFloatv(GL_TEXTURE_MATRIX, glm::value_ptr(matrix));
  return matrix == TMatrix(1.0f);
}

void DrawInBands(const TSpriteOutline& outline, const std::function<void()>& draw) {
  const bool scissored = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
  GLint box[4] = {};
  glGetIntegerv(GL_SCISSOR_BOX, box);
  if (!scissored) glEnable(GL_SCISSOR_TEST);
  for (int i = 0; i < outline.count; ++i) {
    TScissorBox b = outline.bands[static_cast<std::size_t>(i)];
    if (scissored) {
      const int right = std::min(b.x + b.width, box[0] + box[2]);
      const int top = std::min(b.y + b.height, box[1] + box[3]);
      b.x = std::max(b.x, box[0]);
      b.y = std::max(b.y, box[1]);
      b.width = right - b.x;
      b.height = top - b.y;
      if (b.width <= 0 || b.height <= 0) continue;
    }
    glScissor(b.x, b.y, b.width, b.height);
    draw();
  }
  glScissor(box[0], box[1], box[2], box[3]);
  if (!scissored) glDisable(GL_SCISSOR_TEST);
}

void ClearOutsideBands(const TSpriteOutline& outline) {
  if (!outline.blackOutside || outline.whole) return;
  const bool scissored = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
  GLint box[4] = {};
  glGetIntegerv(GL_SCISSOR_BOX, box);
  GLfloat clearColour[4] = {};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
  GLboolean mask[4] = {};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);

  glEnable(GL_SCISSOR_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glColorMask(mask[0], mask[1], mask[2], outline.keepsAlpha ? GL_FALSE : mask[3]);
  const TScissorBox& area = outline.area;
  const int areaRight = area.x + area.width;
  const int areaTop = area.y + area.height;
  const auto clear = [](int left, int bottom, int right, int top) {
    if (right <= left || top <= bottom) return;
    glScissor(left, bottom, right - left, top - bottom);
    glClear(GL_COLOR_BUFFER_BIT);
  };
  // The bands lie one above the other, bottom first; rows between them are left out whole.
  int row = area.y;
  for (int i = 0; i < outline.count; ++i) {
    const TScissorBox& b = outline.bands[static_cast<std::size_t>(i)];
    const int bottom = std::clamp(b.y, area.y, areaTop);
    const int top = std::clamp(b.y + b.height, area.y, areaTop);
    clear(area.x, row, areaRight, bottom);
    clear(area.x, bottom, std::min(b.x, areaRight), top);
    clear(std::max(b.x + b.width, area.x), bottom, areaRight, top);
    row = std::max(row, top);
  }
  clear(area.x, row, areaRight, areaTop);

  glColorMask(mask[0], mask[1], mask[2], mask[3]);
  glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
  glScissor(box[0], box[1], box[2], box[3]);
  if (!scissored) glDisable(GL_SCISSOR_TEST);
}

}  // namespace platform
