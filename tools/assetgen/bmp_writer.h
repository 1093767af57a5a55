#pragma once
// Uncompressed Windows bitmaps with full headers, in the three layouts the intro ships.

#include <array>
#include <cstdint>
#include <vector>

#include "image.h"

namespace assetgen {

using TRgb8 = std::array<std::uint8_t, 3>;

// An 8-bit picture: one palette index per pixel, top row first.
struct TIndexedImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Indices;
  std::vector<TRgb8> Palette;
};

std::vector<std::uint8_t> EncodeIndexedBmp(const TIndexedImage& image);
std::vector<std::uint8_t> EncodeRgb24Bmp(const TImage& image);
// 16 bits per pixel, 5-5-5 with the three masks written after the header (BI_BITFIELDS).
std::vector<std::uint8_t> EncodeRgb555Bmp(const TImage& image);

}  // namespace assetgen
