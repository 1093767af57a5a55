#pragma once
// The bitmap font's texture image: the glyph sheet on a power-of-two canvas, rows bottom first
// (so that t = 1 is the sheet's top), with an alpha channel made by one of a few rules.

#include <cstdint>
#include <vector>

#include "platform/picture.h"

namespace text {

enum TGLTextureImageAlpha {
  tiaDefault,
  tiaAlphaFromIntensity,
  tiaSuperBlackTransparent,
  tiaLuminance,
  tiaLuminanceSqrt,
  tiaOpaque,
  tiaTopLeftPointColorTransparent,
  tiaInverseLuminance,
  tiaInverseLuminanceSqrt
};

struct TGlyphTextureImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;  // RGBA, bottom row first

  const std::uint8_t* At(int x, int yFromBottom) const {
    return &Pixels[(static_cast<std::size_t>(yFromBottom) * Width + x) * 4];
  }
};

// The smallest power of two (1, 2, 4 ...) not below `n`; 2^31 for the widest int sizes.
std::int64_t CeilPowerOfTwo(int n);

// The largest power of two an int holds: a sheet wider or taller has no canvas.
constexpr int kLargestCanvasSide = 1 << 30;

// The sheet's colours (its own alpha dropped) at the top-left of a black canvas of
// power-of-two size, and alpha by `rule`:
// - tiaDefault, tiaTopLeftPointColorTransparent: 0 where the colour equals the top-left
//   pixel's, else 255;
// - tiaAlphaFromIntensity, tiaLuminance: (R + G + B) / 3;
// - tiaSuperBlackTransparent: 0 on pure black, else 255;
// - tiaLuminanceSqrt: 255 * sqrt(luminance / 255);
// - tiaOpaque: 255;
// - tiaInverseLuminance, tiaInverseLuminanceSqrt: as the luminance rules, of 255 - luminance,
//   so dark ink on a light sheet shows.
TGlyphTextureImage MakeGlyphTextureImage(const platform::TPicture& sheet,
                                         TGLTextureImageAlpha rule);

}  // namespace text
