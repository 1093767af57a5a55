#pragma once
// Pictures embedded in the executable (Windows bitmaps), decoded to RGBA.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

// A decoded picture: RGBA8 pixels, top row first.
struct TPicture {
  int Width = 0;
  int Height = 0;
  int BitsPerPixel = 0;  // as stored in the file
  std::vector<std::uint8_t> Pixels;
  bool Empty() const { return Width == 0 || Height == 0; }
};

// Throws ResourceError naming the resource and what is wrong with its bytes.
TPicture DecodePicture(std::string_view resourceName, std::span<const std::uint8_t> bytes);
// The embedded picture of that name, decoded.
TPicture LoadPicture(std::string_view resourceName);

}  // namespace platform
