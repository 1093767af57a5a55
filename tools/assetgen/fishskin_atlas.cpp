// The fish-skin atlas: scaled red-orange skin fading to a pale belly, the smooth head with its
// gill cover, each fin with its rays, and the eye, on a blue background. The regions and fin
// shapes come from the same anatomy the model's texture coordinates do.

#include <algorithm>
#include <cmath>

#include "bmp_writer.h"
#include "fish_anatomy.h"
#include "noise.h"
#include "pictures.h"
#include "shapes.h"

namespace assetgen {
namespace {

const glm::vec3 kBackground(0.10f, 0.22f, 0.62f);
const glm::vec3 kBack(0.50f, 0.04f, 0.07f);
const glm::vec3 kUpperFlank(0.82f, 0.12f, 0.12f);
const glm::vec3 kFlank(0.94f, 0.28f, 0.24f);
const glm::vec3 kLowerFlank(0.98f, 0.56f, 0.52f);
const glm::vec3 kBelly(1.0f, 0.85f, 0.82f);
const glm::vec3 kGillEdge(0.38f, 0.03f, 0.05f);
constexpr int kFinSplats = 700;
constexpr int kFinBleed = 3;

// Skin colour around the body: t is 0 on the back, 0.5 on the belly and 1 on the back again.
glm::vec3 SkinTone(float t) {
  const float k = 1.0f - std::abs(1.0f - 2.0f * t);
  if (k < 0.25f) return glm::mix(kBack, kUpperFlank, SmoothStep(0, 0.25f, k));
  if (k < 0.5f) return glm::mix(kUpperFlank, kFlank, SmoothStep(0.25f, 0.5f, k));
  if (k < 0.75f) return glm::mix(kFlank, kLowerFlank, SmoothStep(0.5f, 0.75f, k));
  return glm::mix(kLowerFlank, kBelly, SmoothStep(0.75f, 1.0f, k));
}

// Overlapping scales in rows offset by half a scale: each one lighter in the middle with a
// darker rim on its rear edge, and slightly different in tint from its neighbours.
float ScaleShade(glm::vec2 pixel, glm::vec2 scaleSize) {
  const float row = std::floor(pixel.y / scaleSize.y);
  const float shift = std::fmod(row, 2.0f) == 0 ? 0.0f : scaleSize.x / 2;
  const float column = std::floor((pixel.x + shift) / scaleSize.x);
  const glm::vec2 cell((pixel.x + shift) / scaleSize.x - column, pixel.y / scaleSize.y - row);
  const float r = glm::length(glm::vec2((cell.x - 0.30f) / 0.80f, (cell.y - 0.5f) / 0.62f));
  const float tint = Hash(static_cast<int>(column), static_cast<int>(row), 21) - 0.5f;
  return 1.08f - 0.26f * SmoothStep(0.55f, 1.0f, r) + 0.06f * tint;
}

void PaintBody(TImage& atlas) {
  const TAtlasRegion& r = kBodySkin;
  for (int y = r.Top; y < r.Top + r.Height; ++y) {
    for (int x = r.Left; x < r.Left + r.Width; ++x) {
      const glm::vec2 local = glm::clamp(RegionLocal(r, {x + 0.5f, y + 0.5f}), 0.0f, 1.0f);
      glm::vec3 c = SkinTone(local.y) * ScaleShade({x + 0.5f, y + 0.5f}, {9.0f, 5.0f});
      // The lateral line arches along each flank.
      const float line = 0.16f + 0.035f * std::sin(3.14159f * local.x);
      const float toLine = std::min(std::abs(local.y - line), std::abs(local.y - (1 - line)));
      c *= 1.0f - 0.16f * (1 - SmoothStep(0.003f, 0.009f, toLine));
      c *= 0.94f + 0.12f * FractalNoise(x * 0.08f, y * 0.08f, 5);
      atlas.At(x, y) = glm::clamp(c, 0.0f, 1.0f);
    }
  }
}

void PaintHead(TImage& atlas) {
  const TAtlasRegion& r = kHeadSkin;
  for (int y = r.Top; y < r.Top + r.Height; ++y) {
    for (int x = r.Left; x < r.Left + r.Width; ++x) {
      const glm::vec2 local = glm::clamp(RegionLocal(r, {x + 0.5f, y + 0.5f}), 0.0f, 1.0f);
      const float s = local.x, t = local.y;
      const float k = 1.0f - std::abs(1.0f - 2.0f * t);
      glm::vec3 c = SkinTone(t);
      // Scales start on the cheek and cover everything behind the gill cover.
      // The gill cover's edge bulges backwards halfway down the flank.
      const float gill =
          0.70f + 0.22f * std::sin(3.14159f * std::clamp(k * 1.1f - 0.05f, 0.0f, 1.0f));
      const float scaled = SmoothStep(0.55f, 0.75f, s);
      c *= glm::mix(1.0f, ScaleShade({x + 0.5f, y + 0.5f}, {6.0f, 4.0f}), scaled * 0.8f);
      c = glm::mix(c, kGillEdge, 1 - SmoothStep(0.006f, 0.018f, std::abs(s - gill)));
      c *= 1.0f - 0.25f * SmoothStep(gill, gill + 0.03f, s) *
                      (1 - SmoothStep(gill + 0.03f, gill + 0.09f, s));
      // Dark lips at the snout, and the mouth's line running back along the lower jaw.
      c = glm::mix(c, glm::vec3(0.45f, 0.05f, 0.06f), (1 - SmoothStep(0.03f, 0.09f, s)) * 0.8f);
      const float jaw =
          (1 - SmoothStep(0.015f, 0.035f, std::abs(k - 0.72f))) * (1 - SmoothStep(0.16f, 0.22f, s));
      c = glm::mix(c, glm::vec3(0.30f, 0.03f, 0.04f), jaw);
      c *= 0.94f + 0.12f * FractalNoise(x * 0.1f, y * 0.1f, 6);
      atlas.At(x, y) = glm::clamp(c, 0.0f, 1.0f);
    }
  }
}

// Closeness to the nearest ray: 1 on a ray, falling to 0 halfway between two.
float RayLine(float b, int rays, float width) {
  const float rb = b * (rays - 1);
  const float d = std::abs(rb - std::round(rb));
  return 1 - SmoothStep(width, width + 0.12f, d);
}

glm::vec3 FinColour(TFin::TKind kind, float a, float b, int rays) {
  switch (kind) {
    case TFin::TKind::Tail: {
      glm::vec3 c = glm::mix(glm::vec3(0.93f, 0.36f, 0.25f), glm::vec3(0.98f, 0.58f, 0.45f),
                             1 - RayLine(b, rays, 0.25f));
      c = glm::mix(c, glm::vec3(0.66f, 0.10f, 0.08f), RayLine(b, rays, 0.06f) * 0.8f);
      c = glm::mix(c, glm::vec3(0.32f, 0.04f, 0.06f), SmoothStep(0.80f, 0.97f, a));
      return glm::mix(SkinTone(0.3f), c, SmoothStep(0.0f, 0.15f, a));
    }
    case TFin::TKind::Dorsal: {
      const float spiny = 1 - SmoothStep(0.40f, 0.48f, b);
      glm::vec3 c = glm::mix(glm::vec3(0.90f, 0.26f, 0.16f), glm::vec3(0.98f, 0.50f, 0.30f), a);
      c = glm::mix(c, glm::vec3(0.62f, 0.08f, 0.06f), RayLine(b, rays, 0.05f + 0.05f * spiny));
      c = glm::mix(c, glm::vec3(0.40f, 0.04f, 0.05f), SmoothStep(0.90f, 1.0f, a));
      return glm::mix(SkinTone(0.02f), c, SmoothStep(0.0f, 0.2f, a));
    }
    case TFin::TKind::Anal:
    case TFin::TKind::Pelvic: {
      glm::vec3 c = glm::mix(glm::vec3(0.95f, 0.46f, 0.38f), glm::vec3(1.0f, 0.70f, 0.60f), a);
      c = glm::mix(c, glm::vec3(0.78f, 0.18f, 0.14f), RayLine(b, rays, 0.07f));
      return glm::mix(SkinTone(0.5f), c, SmoothStep(0.0f, 0.2f, a));
    }
    case TFin::TKind::Pectoral: {
      glm::vec3 c = glm::mix(glm::vec3(0.97f, 0.56f, 0.46f), glm::vec3(1.0f, 0.74f, 0.64f), a);
      c = glm::mix(c, glm::vec3(0.84f, 0.30f, 0.24f), RayLine(b, rays, 0.07f));
      c = glm::mix(c, glm::vec3(0.70f, 0.16f, 0.14f), SmoothStep(0.85f, 1.0f, a) * 0.6f);
      return c;
    }
  }
  return {1, 0, 1};
}

// Paints the fin by visiting its (a, b) grid finely enough to reach every pixel its texture
// coordinates can address, then lets the edge colours bleed a few pixels outwards so that
// filtering at the fin's outline never picks up the blue.
void PaintFin(TImage& atlas, TFin::TKind kind) {
  const TFin fin = MakeFin(kind, false);
  const TAtlasRegion& r = fin.Region;
  std::vector<bool> painted(r.Width * r.Height, false);
  for (int i = 0; i <= kFinSplats; ++i) {
    for (int j = 0; j <= kFinSplats; ++j) {
      const float a = static_cast<float>(i) / kFinSplats, b = static_cast<float>(j) / kFinSplats;
      const glm::vec2 p = RegionPixel(r, fin.RegionLocal(a, b));
      const int x = std::clamp(static_cast<int>(p.x), r.Left, r.Left + r.Width - 1);
      const int y = std::clamp(static_cast<int>(p.y), r.Top, r.Top + r.Height - 1);
      atlas.At(x, y) = FinColour(kind, a, b, fin.Rays);
      painted[(y - r.Top) * r.Width + (x - r.Left)] = true;
    }
  }
  for (int pass = 0; pass < kFinBleed; ++pass) {
    std::vector<bool> next = painted;
    for (int y = 0; y < r.Height; ++y) {
      for (int x = 0; x < r.Width; ++x) {
        if (painted[y * r.Width + x]) continue;
        for (const glm::ivec2 d :
             {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)}) {
          const int nx = x + d.x, ny = y + d.y;
          if (nx < 0 || ny < 0 || nx >= r.Width || ny >= r.Height || !painted[ny * r.Width + nx])
            continue;
          atlas.At(r.Left + x, r.Top + y) = atlas.At(r.Left + nx, r.Top + ny);
          next[y * r.Width + x] = true;
          break;
        }
      }
    }
    painted = next;
  }
}

void PaintEye(TImage& atlas) {
  const TAtlasRegion& r = kEye;
  for (int y = r.Top; y < r.Top + r.Height; ++y) {
    for (int x = r.Left; x < r.Left + r.Width; ++x) {
      const glm::vec2 local = RegionLocal(r, {x + 0.5f, y + 0.5f});
      const float d = 2 * glm::length(local - glm::vec2(0.5f));
      if (d > 1.12f) continue;
      glm::vec3 c(0.02f, 0.02f, 0.05f);
      if (d > 0.38f) {
        c = glm::mix(glm::vec3(0.98f, 0.70f, 0.25f), glm::vec3(0.82f, 0.10f, 0.08f),
                     SmoothStep(0.40f, 0.80f, d));
      }
      c = glm::mix(c, glm::vec3(0.22f, 0.03f, 0.04f), SmoothStep(0.80f, 0.90f, d));
      const float glint =
          1 - SmoothStep(0.08f, 0.13f, glm::length(local - glm::vec2(0.38f, 0.34f)));
      atlas.At(x, y) = glm::mix(c, glm::vec3(1.0f), glint * 0.9f);
    }
  }
}

}  // namespace

TFileBytes MakeFishSkinAtlas() {
  TImage atlas(kAtlasWidth, kAtlasHeight);
  for (int y = 0; y < kAtlasHeight; ++y) {
    for (int x = 0; x < kAtlasWidth; ++x) {
      atlas.At(x, y) = kBackground * (0.9f + 0.2f * FractalNoise(x * 0.03f, y * 0.03f, 1));
    }
  }
  PaintBody(atlas);
  PaintHead(atlas);
  for (TFin::TKind kind : {TFin::TKind::Tail, TFin::TKind::Dorsal, TFin::TKind::Anal,
                           TFin::TKind::Pectoral, TFin::TKind::Pelvic}) {
    PaintFin(atlas, kind);
  }
  PaintEye(atlas);
  return EncodeRgb24Bmp(atlas);
}

}  // namespace assetgen
