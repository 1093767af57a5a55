/*
 * Encodes pictures as complete bitmap files in memory. Each encoder writes the headers, then its
 * palette or masks if it has them, then the pixel rows from the last to the first. WriteHeaders
 * works out offsets and sizes in advance, so an encoder must write exactly ExtraAfterHeader bytes
 * before its pixels and pad each row to RowStride.
 */
#include "bmp_writer.h"

#include <algorithm>
#include <cmath>

#include "byte_writer.h"
#include "check.h"

namespace assetgen {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kRgbCompression = 0;
constexpr std::uint32_t kBitfieldsCompression = 3;
constexpr std::int32_t kPixelsPerMetreAt72Dpi = 2835;

struct THeaderFields {
  int Width;
  int Height;
  int BitsPerPixel;
  std::uint32_t Compression;
  std::uint32_t ColoursUsed;
  std::uint32_t ExtraAfterHeader;  // palette or colour masks
};

// Rounds a row up to whole 32-bit words, as the format requires: 5 pixels of 24 bits are 120 bits,
// which take 4 words or 16 bytes.
std::uint32_t RowStride(int width, int bitsPerPixel) {
  return static_cast<std::uint32_t>((width * bitsPerPixel + 31) / 32 * 4);
}

void WriteHeaders(TByteWriter& out, const THeaderFields& f) {
  // A full 256-colour palette puts the pixels at 14 + 40 + 1024 = 1078.
  const std::uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + f.ExtraAfterHeader;
  const std::uint32_t pixelBytes = RowStride(f.Width, f.BitsPerPixel) * f.Height;
  out.U8('B');
  out.U8('M');
  out.U32(pixelOffset + pixelBytes);
  out.U32(0);
  out.U32(pixelOffset);
  out.U32(kInfoHeaderSize);
  out.I32(f.Width);
  out.I32(f.Height);  // positive: rows stored bottom first
  out.U16(1);
  out.U16(static_cast<std::uint16_t>(f.BitsPerPixel));
  out.U32(f.Compression);
  out.U32(pixelBytes);
  out.I32(kPixelsPerMetreAt72Dpi);
  out.I32(kPixelsPerMetreAt72Dpi);
  out.U32(f.ColoursUsed);
  out.U32(0);
}

// Counts from the row's own start, because the pixel data need not begin at a multiple of four;
// without extras it begins at 54.
void PadRow(TByteWriter& out, std::size_t rowStart, std::uint32_t stride) {
  while (out.Size() - rowStart < stride) out.U8(0);
}

// Clamping first keeps overbright colours from wrapping in the cast; 0.5 gives 127.5, which rounds
// to 128.
std::uint8_t To8Bit(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

std::uint16_t To5Bit(float value) {
  return static_cast<std::uint16_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 31.0f));
}

}  // namespace

std::vector<std::uint8_t> EncodeIndexedBmp(const TIndexedImage& image) {
  // An index is one byte, so more than 256 entries could not be addressed.
  Check(!image.Palette.empty() && image.Palette.size() <= 256,
        "an 8-bit palette holds 1 to 256 colours");
  Check(image.Indices.size() == static_cast<std::size_t>(image.Width * image.Height),
        "one palette index per pixel");
  TByteWriter out;
  const auto colours = static_cast<std::uint32_t>(image.Palette.size());
  WriteHeaders(out, {image.Width, image.Height, 8, kRgbCompression, colours, colours * 4});
  for (const TRgb8& c : image.Palette) {
    // Palette entries are stored blue, green, red and a reserved zero byte, hence four bytes per
    // colour in the header call.
    out.U8(c[2]);
    out.U8(c[1]);
    out.U8(c[0]);
    out.U8(0);
  }
  const std::uint32_t stride = RowStride(image.Width, 8);
  for (int y = image.Height - 1; y >= 0; --y) {
    const std::size_t rowStart = out.Size();
    for (int x = 0; x < image.Width; ++x) {
      const std::uint8_t index = image.Indices[y * image.Width + x];
      Check(index < image.Palette.size(), "pixel names a palette entry that does not exist");
      out.U8(index);
    }
    PadRow(out, rowStart, stride);
  }
  return out.Bytes;
}

std::vector<std::uint8_t> EncodeRgb24Bmp(const TImage& image) {
  TByteWriter out;
  WriteHeaders(out, {image.Width, image.Height, 24, kRgbCompression, 0, 0});
  const std::uint32_t stride = RowStride(image.Width, 24);
  for (int y = image.Height - 1; y >= 0; --y) {
    const std::size_t rowStart = out.Size();
    for (int x = 0; x < image.Width; ++x) {
      const glm::vec3& c = image.At(x, y);
      out.U8(To8Bit(c.b));
      out.U8(To8Bit(c.g));
      out.U8(To8Bit(c.r));
    }
    PadRow(out, rowStart, stride);
  }
  return out.Bytes;
}

std::vector<std::uint8_t> EncodeRgb555Bmp(const TImage& image) {
  TByteWriter out;
  // The 12 extra bytes are the three masks below, which must agree with the shifts used to pack
  // each pixel.
  WriteHeaders(out, {image.Width, image.Height, 16, kBitfieldsCompression, 0, 12});
  out.U32(0x7C00);
  out.U32(0x03E0);
  out.U32(0x001F);
  const std::uint32_t stride = RowStride(image.Width, 16);
  for (int y = image.Height - 1; y >= 0; --y) {
    const std::size_t rowStart = out.Size();
    for (int x = 0; x < image.Width; ++x) {
      const glm::vec3& c = image.At(x, y);
      // Pure red packs to 0x7C00 and white to 0x7FFF; the top bit stays clear.
      out.U16(static_cast<std::uint16_t>(To5Bit(c.r) << 10 | To5Bit(c.g) << 5 | To5Bit(c.b)));
    }
    PadRow(out, rowStart, stride);
  }
  return out.Bytes;
}

}  // namespace assetgen
