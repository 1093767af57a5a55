/*
 * Decodes a Windows bitmap into RGBA pixels, and compiles the stb decoder for BMP and PNG.
 * LoadPicture fetches the resource's bytes and passes them to DecodePicture, which has
 * CheckBitmapHeader validate the header before stb decodes. Every fault found here is thrown
 * through Fail as a ResourceError naming the picture. The header check also supplies the stored
 * colour depth, which the decoded four-channel pixels no longer show.
 */
#include "platform/picture.h"

#include <climits>
#include <string>

#include "platform/resources.h"

// The intro embeds bitmaps; the tests' reference images are PNG files, decoded by this same
// copy of stb. Built with only some formats, stb leaves one parameter unused.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace platform {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitfields = 3;
// Bounds the size arithmetic below: at 32 bits a row is at most 65536 bytes, and 16384 such rows
// make 1 GiB, which fits even a 32-bit size.
constexpr std::int32_t kLargestSide = 16384;

// Reads a little-endian value; the caller must ensure that four bytes exist from at. The top byte
// is cast before shifting, because as a promoted int a value of 128 or more would run into the
// sign bit.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

[[noreturn]] void Fail(std::string_view name, const std::string& what) {
  throw ResourceError("picture \"" + std::string(name) + "\": " + what);
}

// stb's own complaints are one word, and it reads some damaged headers without complaint;
// this names the field that is wrong and where, before stb sees the bytes.
int CheckBitmapHeader(std::string_view name, std::span<const std::uint8_t> b) {
  // This must come before any field is read: the furthest fixed field ends at byte 50, within the
  // 54 required here.
  if (b.size() < kFileHeaderSize + kInfoHeaderSize) {
    Fail(name, "too short for a bitmap header: " + std::to_string(b.size()) + " bytes, need " +
                   std::to_string(kFileHeaderSize + kInfoHeaderSize));
  }
  if (b[0] != 'B' || b[1] != 'M') Fail(name, "not a Windows bitmap (no \"BM\" signature)");
  const std::uint32_t pixelOffset = U32(b, 10);
  const std::uint32_t infoSize = U32(b, 14);
  const auto width = static_cast<std::int32_t>(U32(b, 18));
  const auto height = static_cast<std::int32_t>(U32(b, 22));
  const int planes = U16(b, 26);
  const int bits = U16(b, 28);
  const std::uint32_t compression = U32(b, 30);
  const std::uint32_t coloursUsed = U32(b, 46);
  if (infoSize < kInfoHeaderSize || kFileHeaderSize + infoSize > b.size()) {
    Fail(name, "info header size " + std::to_string(infoSize) + " at byte 14 is not usable");
  }
  // A negative height is accepted, as it marks rows stored top first. Its lower bound also keeps
  // the negation further down from overflowing.
  if (width <= 0 || width > kLargestSide || height == 0 || height > kLargestSide ||
      height < -kLargestSide) {
    Fail(name, "implausible size " + std::to_string(width) + " x " + std::to_string(height) +
                   " at byte 18");
  }
  if (planes != 1) Fail(name, "plane count " + std::to_string(planes) + " at byte 26, not 1");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    Fail(name, "unsupported depth of " + std::to_string(bits) + " bits at byte 28");
  }
  // Bit masks are accepted only for 16 and 32 bits; every other depth has to be uncompressed.
  if (compression != kRgb && !(compression == kBitfields && (bits == 16 || bits == 32))) {
    Fail(name, "compression " + std::to_string(compression) + " at byte 30 is not supported (" +
                   std::to_string(bits) + "-bit pictures must be uncompressed)");
  }
  std::size_t tablesEnd = kFileHeaderSize + infoSize;
  // Three 4-byte masks follow a 40-byte info header; with a longer header nothing is added, since
  // the masks lie inside it.
  if (compression == kBitfields && infoSize == kInfoHeaderSize) tablesEnd += 12;  // the masks
  if (bits <= 8) {
    const std::uint32_t maxColours = 1u << bits;
    if (coloursUsed > maxColours) {
      Fail(name, std::to_string(coloursUsed) + " palette colours at byte 46 for a " +
                     std::to_string(bits) + "-bit picture");
    }
    // Palette entries take 4 bytes, and a count of 0 means the full palette. An 8-bit picture with
    // count 0 and a 40-byte info header has its tables end at 14 + 40 + 1024 = 1078.
    tablesEnd += 4u * (coloursUsed == 0 ? maxColours : coloursUsed);
  }
  if (pixelOffset < tablesEnd || pixelOffset > b.size()) {
    Fail(name, "pixel data offset " + std::to_string(pixelOffset) + " at byte 10 does not " +
                   "follow the headers and tables, which end at byte " + std::to_string(tablesEnd) +
                   (tablesEnd > b.size() ? " (past the end of the file)" : ""));
  }
  // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, which round up to 12
  // bytes.
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  const std::size_t rows = static_cast<std::size_t>(height < 0 ? -height : height);
  // The subtraction cannot wrap, because the offset was checked against the file size above.
  if (b.size() - pixelOffset < rowBytes * rows) {
    Fail(name, "truncated: " + std::to_string(rows) + " rows of " + std::to_string(rowBytes) +
                   " bytes from byte " + std::to_string(pixelOffset) + " need " +
                   std::to_string(pixelOffset + rowBytes * rows) + " bytes, the file has " +
                   std::to_string(b.size()));
  }
  return bits;
}

}  // namespace

TPicture DecodePicture(std::string_view resourceName, std::span<const std::uint8_t> bytes) {
  const int bits = CheckBitmapHeader(resourceName, bytes);
  // stb takes the length as an int, so a larger size must be refused before the cast.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) Fail(resourceName, "too large to decode");
  int w = 0, h = 0, channels = 0;
  stbi_uc* data =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) Fail(resourceName, std::string("cannot decode: ") + stbi_failure_reason());
  TPicture picture;
  picture.Width = w;
  picture.Height = h;
  // This is the depth stored in the file; Pixels holds 4 bytes per pixel whatever it says.
  picture.BitsPerPixel = bits;
  // The pixels are copied so that the picture owns them and stb's buffer can be freed.
  picture.Pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return picture;
}

TPicture LoadPicture(std::string_view resourceName) {
  return DecodePicture(resourceName, LoadResource(resourceName));
}

}  // namespace platform
