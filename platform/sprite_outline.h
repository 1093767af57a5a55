#pragma once
// The part of a magnified sprite that can change a byte. Outside it every fragment is
// either dropped by the alpha test (alpha exactly 0) or, blended additively, adds 0 to
// every channel, so leaving it out changes nothing. The part is given as window rectangles
// one above the other: the sprite is drawn once in each with the scissor, always as the
// same whole quad, so every pixel drawn gets exactly the values the whole quad would give
// it (a quad cut into other triangles interpolates in other rounding).

#include <array>

#include "platform/material.h"
#include "platform/render_context.h"
#include "platform/types.h"

namespace platform {

struct TScissorBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct TSpriteOutline {
  static constexpr int kMaxBands = 6;
  // When set, the sprite is drawn whole and the bands mean nothing.
  bool whole = true;
  int count = 0;  // 0 with `whole` clear: nothing would show
  std::array<TScissorBox, kMaxBands> bands{};
};

// For a sprite whose material is applied and whose texture is sampled from level 0 alone at
// the coordinates the sprite gives (0 to 1 across it, or 1 to 0 where mirrored), drawn
// under `toClip` (projection times model-view) from (-halfWidth, -halfHeight) to (halfWidth,
// halfHeight) in the plane z = 0 with `vertexAlpha` as its lit or unlit alpha.
TSpriteOutline SpriteOutline(const TGLMaterial& material, float vertexAlpha,
                             const TRenderContextInfo& rci, const TMatrix& toClip, float halfWidth,
                             float halfHeight, bool mirrorU, bool mirrorV);

}  // namespace platform
