#pragma once
// The part of a magnified sprite that can change a byte. Outside it every fragment is
// either dropped by the alpha test (alpha exactly 0) or, blended additively, adds 0 to
// every channel, so leaving it out changes nothing. The part is given as window rectangles
// one above the other: the sprite is drawn once in each with the scissor, always as the
// same whole quad, so every pixel drawn gets exactly the values the whole quad would give
// it (a quad cut into other triangles interpolates in other rounding).
//
// A sprite blended by modulation (the target times the fragment) over black texels makes
// the target black there, whatever the fragment's own colour: outside the part it writes
// black, which a scissored clear does for a fraction of the work, where the caller can
// clear and the sprite covers all it may draw on.

#include <array>
#include <functional>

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
  // Set for a modulated sprite that covers the whole of `area` (the viewport, within the
  // scissor if one is on): outside the bands but inside `area` it writes black, keeping the
  // target's alpha (its fragments' alpha is 1, or the target has none) or clearing it (0).
  bool blackOutside = false;
  bool keepsAlpha = true;
  TScissorBox area{};
};

// For a sprite whose material is applied and whose texture is sampled from level 0 alone at
// the coordinates the sprite gives (0 to 1 across it, or 1 to 0 where mirrored), drawn
// under `toClip` (projection times model-view) from (-halfWidth, -halfHeight) to (halfWidth,
// halfHeight) in the plane z = 0 with `vertexAlpha` as its lit or unlit alpha.
// Whether the texture is sampled where a quad's own coordinates say: by the fixed function,
// with coordinates not generated and not moved by a texture matrix.
bool SamplesOwnCoordinates(const TGLTexture& texture);

// `mayClearBlack` tells that the caller clears what a modulated sprite would blacken
// (ClearOutsideBands); otherwise such a sprite is drawn whole.
TSpriteOutline SpriteOutline(const TGLMaterial& material, float vertexAlpha,
                             const TRenderContextInfo& rci, const TMatrix& toClip, float halfWidth,
                             float halfHeight, bool mirrorU, bool mirrorV,
                             bool mayClearBlack = false);

// Calls `draw` (the whole quad) once in each band, clipped by the band and by the scissor in
// force, if any, and leaves the scissor as it was.
void DrawInBands(const TSpriteOutline& outline, const std::function<void()>& draw);

// For an outline with `blackOutside`: makes black what the sprite would have made black, the
// part of `area` outside the bands, with the colour mask in force; leaves the scissor, the
// clear colour and the colour mask as they were.
void ClearOutsideBands(const TSpriteOutline& outline);

}  // namespace platform
