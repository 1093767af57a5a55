/*
 * Builds the texture image in two passes: the sheet's colours are first copied, flipped, onto a
 * zero-filled canvas, then alpha is worked out for the whole canvas from the colours now in it.
 * The padding beyond the sheet therefore goes through the same alpha rule, as black.
 */
#include "text/glyph_texture_image.h"

#include <cmath>
#include <string>

#include "platform/assert.h"

namespace text {
namespace {

std::uint8_t SqrtCurve(int luminance) {
  // Lifts dark values while keeping 0 and 255 fixed: 64 gives 255 * sqrt(0.251) = 127.7, rounded
  // to 128.
  return static_cast<std::uint8_t>(std::lround(255.0 * std::sqrt(luminance / 255.0)));
}

std::uint8_t Alpha(TGLTextureImageAlpha rule, const std::uint8_t* rgb, const std::uint8_t* key) {
  // Integer division drops the remainder: 255, 255, 254 gives 254.
  const int luminance = (rgb[0] + rgb[1] + rgb[2]) / 3;
  switch (rule) {
    case tiaDefault:
    case tiaTopLeftPointColorTransparent:
      return (rgb[0] == key[0] && rgb[1] == key[1] && rgb[2] == key[2]) ? 0 : 255;
    case tiaAlphaFromIntensity:
    case tiaLuminance:
      return static_cast<std::uint8_t>(luminance);
    case tiaSuperBlackTransparent:
      return (rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0) ? 0 : 255;
    case tiaLuminanceSqrt:
      return SqrtCurve(luminance);
    case tiaOpaque:
      return 255;
    case tiaInverseLuminance:
      return static_cast<std::uint8_t>(255 - luminance);
    case tiaInverseLuminanceSqrt:
      return SqrtCurve(255 - luminance);
  }
  return 255;
}

}  // namespace

// Counts in 64 bits because doubling past 2^30 would overflow an int. 300 gives 512, 256 stays
// 256, and zero or less gives 1.
std::int64_t CeilPowerOfTwo(int n) {
  std::int64_t p = 1;
  while (p < n) p *= 2;
  return p;
}

TGlyphTextureImage MakeGlyphTextureImage(const platform::TPicture& sheet,
                                         TGLTextureImageAlpha rule) {
  INTRO_ASSERT(!sheet.Empty(), "MakeGlyphTextureImage: the glyph sheet is empty");
  // Within this limit the rounded sides are at most 2^30, so the casts to int below lose nothing.
  INTRO_ASSERT(sheet.Width <= kLargestCanvasSide && sheet.Height <= kLargestCanvasSide,
               "MakeGlyphTextureImage: the glyph sheet is " + std::to_string(sheet.Width) + " x " +
                   std::to_string(sheet.Height) + " pixels; its canvas can have at most " +
                   std::to_string(kLargestCanvasSide) + " a side");
  TGlyphTextureImage image;
  image.Width = static_cast<int>(CeilPowerOfTwo(sheet.Width));
  image.Height = static_cast<int>(CeilPowerOfTwo(sheet.Height));
  image.Pixels.assign(static_cast<std::size_t>(image.Width) * image.Height * 4, 0);
  const std::size_t sheetRow = static_cast<std::size_t>(sheet.Width) * 4;
  const std::size_t imageRow = static_cast<std::size_t>(image.Width) * 4;
  // Sheet row y (from the top) lands on image row height - 1 - y (from the bottom).
  for (int y = 0; y < sheet.Height; ++y) {
    const std::uint8_t* src = &sheet.Pixels[static_cast<std::size_t>(y) * sheetRow];
    // A 100 x 50 sheet gets a 128 x 64 canvas: sheet row 0 goes to image row 63 and row 49 to row
    // 14, leaving rows 0 to 13 black.
    std::uint8_t* dst = &image.Pixels[static_cast<std::size_t>(image.Height - 1 - y) * imageRow];
    for (int x = 0; x < sheet.Width; ++x) {
      dst[x * 4] = src[x * 4];
      dst[x * 4 + 1] = src[x * 4 + 1];
      dst[x * 4 + 2] = src[x * 4 + 2];
    }
  }
  const std::uint8_t topLeft[3] = {sheet.Pixels[0], sheet.Pixels[1], sheet.Pixels[2]};
  for (std::size_t i = 0; i < image.Pixels.size(); i += 4) {
    image.Pixels[i + 3] = Alpha(rule, &image.Pixels[i], topLeft);
  }
  return image;
}

}  // namespace text
