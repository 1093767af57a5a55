#include "platform/picture.h"

#include <cstring>
#include <string>

#include "platform/resources.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace platform {
namespace {

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

[[noreturn]] void Fail(std::string_view name, const std::string& what) {
  throw ResourceError("picture \"" + std::string(name) + "\": " + what);
}

// The header checks stb leaves terse or lenient: a clear message for a wrong or cut file.
int CheckBitmapHeader(std::string_view name, std::span<const std::uint8_t> b) {
  constexpr std::size_t kFileHeader = 14;
  if (b.size() < kFileHeader + 40) Fail(name, "too short for a bitmap header");
  if (b[0] != 'B' || b[1] != 'M') Fail(name, "not a Windows bitmap (no \"BM\" signature)");
  const std::uint32_t pixelOffset = U32(b, 10);
  const std::uint32_t infoSize = U32(b, 14);
  if (infoSize < 40) Fail(name, "unsupported bitmap header of " + std::to_string(infoSize) + " bytes");
  const auto width = static_cast<std::int32_t>(U32(b, 18));
  const auto height = static_cast<std::int32_t>(U32(b, 22));
  const int bits = U16(b, 28);
  const std::uint32_t compression = U32(b, 30);
  if (width <= 0 || height == 0 || width > 16384 || height > 16384 || height < -16384) {
    Fail(name, "implausible size " + std::to_string(width) + " x " + std::to_string(height));
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    Fail(name, "unsupported depth of " + std::to_string(bits) + " bits");
  }
  if (compression != 0 && compression != 3) {
    Fail(name, "compressed bitmaps are not supported (compression " +
                   std::to_string(compression) + ")");
  }
  const std::size_t rowBytes = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
  const std::size_t rows = static_cast<std::size_t>(height < 0 ? -height : height);
  if (pixelOffset > b.size() || b.size() - pixelOffset < rowBytes * rows) {
    Fail(name, "truncated: " + std::to_string(b.size()) + " bytes, the pixels need " +
                   std::to_string(pixelOffset + rowBytes * rows));
  }
  return bits;
}

}  // namespace

TPicture DecodePicture(std::string_view resourceName, std::span<const std::uint8_t> bytes) {
  const int bits = CheckBitmapHeader(resourceName, bytes);
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h,
                                        &channels, 4);
  if (!data) Fail(resourceName, std::string("cannot decode: ") + stbi_failure_reason());
  TPicture picture;
  picture.Width = w;
  picture.Height = h;
  picture.BitsPerPixel = bits;
  picture.Pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return picture;
}

TPicture LoadPicture(std::string_view resourceName) {
  return DecodePicture(resourceName, LoadResource(resourceName));
}

}  // namespace platform
