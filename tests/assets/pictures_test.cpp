// The embedded pictures as the intro sees them: decoded by our reader, at the sizes and
// depths the scene expects, every pixel the colour the file stores for it, and the content
// laid out where the scene's users look for it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

#include "asset_files.h"
#include "platform/picture.h"
#include "platform/resources.h"

using assets_test::U16;
using assets_test::U32;

namespace {

// Name is both the resource to load and the suffix of the test name, so it must be unique and hold
// only letters, digits and underscores.
struct TPictureCase {
  const char* Name;
  int Width;
  int Height;
  int BitsPerPixel;
  int PaletteColours;  // 0 for pictures without a palette
};

const TPictureCase kPictures[] = {
    {"opening", 651, 512, 8, 30}, {"fishskin", 256, 512, 24, 0}, {"glow", 128, 128, 8, 256},
    {"figure", 128, 128, 16, 0},  {"logo", 1024, 768, 8, 225},   {"strip", 574, 86, 8, 5},
    {"glyphs", 320, 176, 8, 16},
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const TPictureCase& c, std::ostream* out) {
  *out << c.Name;
}

using TRgba = std::array<std::uint8_t, 4>;

// Decoded pixels are RGBA with the top row first; x and y must lie inside the picture, as the
// index is not checked.
TRgba PixelAt(const platform::TPicture& p, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * p.Width + x) * 4;
  return {p.Pixels[i], p.Pixels[i + 1], p.Pixels[i + 2], p.Pixels[i + 3]};
}

// The colour the file stores for pixel (x, y), top row first, read straight from the bytes.
TRgba StoredPixel(std::span<const std::uint8_t> file, const TPictureCase& c, int x, int y) {
  // Rows are padded to a multiple of four bytes: 651 pixels of 8 bits give 5239 / 32 = 163 words,
  // so 652 bytes.
  const std::size_t stride = (static_cast<std::size_t>(c.Width) * c.BitsPerPixel + 31) / 32 * 4;
  // Rows are stored bottom first, so y = 0 reads the last one in the file.
  const std::size_t row = U32(file, assets_test::kPixelOffsetField) + (c.Height - 1 - y) * stride;
  switch (c.BitsPerPixel) {
    case 8: {
      // A palette entry is four bytes in the order blue, green, red, reserved, hence the reversed
      // indices below.
      const std::size_t entry = assets_test::kPaletteStart + 4 * file[row + x];
      return {file[entry + 2], file[entry + 1], file[entry], 255};
    }
    case 16: {
      const std::uint16_t v = U16(file, row + 2 * x);
      // Truncates: 31 gives 255, but 16 gives 131 where rounding would give 132. The comparison
      // allows for this difference.
      auto expand = [](int five) { return static_cast<std::uint8_t>(five * 255 / 31); };
      return {expand(v >> 10 & 31), expand(v >> 5 & 31), expand(v & 31), 255};
    }
    default: {
      const std::size_t at = row + 3 * x;
      return {file[at + 2], file[at + 1], file[at], 255};
    }
  }
}

class EmbeddedPicture : public testing::TestWithParam<TPictureCase> {};

TEST_P(EmbeddedPicture, DecodesAtItsSizeAndDepth) {
  const TPictureCase& c = GetParam();
  const platform::TPicture p = platform::LoadPicture(c.Name);
  EXPECT_EQ(p.Width, c.Width);
  EXPECT_EQ(p.Height, c.Height);
  EXPECT_EQ(p.BitsPerPixel, c.BitsPerPixel);
  EXPECT_EQ(p.Pixels.size(), static_cast<std::size_t>(c.Width) * c.Height * 4);
}

TEST_P(EmbeddedPicture, IsAnUncompressedBitmapWithItsPalette) {
  const TPictureCase& c = GetParam();
  const auto file = platform::LoadResource(c.Name);
  // Stops the test here on a short file, before the header fields below are read out of bounds.
  ASSERT_GE(file.size(), assets_test::kPaletteStart);
  // 3 means the channels are described by bit masks, 0 means plain uncompressed pixels.
  EXPECT_EQ(U32(file, assets_test::kCompressionField), c.BitsPerPixel == 16 ? 3u : 0u);
  // The count must be written out: a full palette has to say 256, although the format also lets 0
  // stand for it.
  EXPECT_EQ(U32(file, assets_test::kColoursUsedField),
            static_cast<std::uint32_t>(c.PaletteColours));
  if (c.BitsPerPixel == 16) {
    // The three 5-5-5 colour masks follow the header.
    EXPECT_EQ(U32(file, 54), 0x7C00u);
    EXPECT_EQ(U32(file, 58), 0x03E0u);
    EXPECT_EQ(U32(file, 62), 0x001Fu);
  }
}

// Proves orientation, palette and bit-field decoding at once: every decoded pixel is the
// colour stored for it, within the rounding of the 5-bit expansion.
TEST_P(EmbeddedPicture, EveryPixelIsTheColourTheFileStores) {
  const TPictureCase& c = GetParam();
  const auto file = platform::LoadResource(c.Name);
  const platform::TPicture p = platform::LoadPicture(c.Name);
  const int tolerance = c.BitsPerPixel == 16 ? 1 : 0;
  // Counts wrong pixels, not channels, and ends both loops at five, so a flipped picture does not
  // print a failure for nearly every pixel.
  int wrong = 0;
  for (int y = 0; y < c.Height && wrong < 5; ++y) {
    for (int x = 0; x < c.Width && wrong < 5; ++x) {
      const TRgba got = PixelAt(p, x, y), want = StoredPixel(file, c, x, y);
      for (int i = 0; i < 4; ++i) {
        if (std::abs(got[i] - want[i]) > tolerance) {
          ADD_FAILURE() << c.Name << " pixel (" << x << ", " << y << ") channel " << i << " is "
                        << int(got[i]) << ", the file stores " << int(want[i]);
          ++wrong;
          break;
        }
      }
    }
  }
}

TEST_P(EmbeddedPicture, HasABlackCornerExceptTheAtlas) {
  const TPictureCase& c = GetParam();
  const platform::TPicture p = platform::LoadPicture(c.Name);
  const TRgba corner = PixelAt(p, 0, 0);
  if (std::string(c.Name) == "fishskin") {
    EXPECT_GT(corner[0], corner[2]) << "the atlas starts with red skin at its top";
  } else {
    EXPECT_EQ(corner, (TRgba{0, 0, 0, 255}));
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, EmbeddedPicture, testing::ValuesIn(kPictures),
                         [](const auto& param) { return std::string(param.param.Name); });

// Keeps the five entries with a palette, so the suite below is never instantiated for the 16 and
// 24 bit pictures.
std::vector<TPictureCase> PalettePictures() {
  std::vector<TPictureCase> out;
  for (const TPictureCase& c : kPictures) {
    if (c.PaletteColours > 0) out.push_back(c);
  }
  return out;
}

class PalettePicture : public testing::TestWithParam<TPictureCase> {};

// Counts distinct decoded colours, so it fails both when an entry is unused and when two entries
// hold the same colour.
TEST_P(PalettePicture, UsesEveryPaletteColour) {
  const TPictureCase& c = GetParam();
  const platform::TPicture p = platform::LoadPicture(c.Name);
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i < p.Pixels.size(); i += 4) {
    colours.insert(p.Pixels[i] << 16 | p.Pixels[i + 1] << 8 | p.Pixels[i + 2]);
  }
  EXPECT_EQ(colours.size(), static_cast<std::size_t>(c.PaletteColours));
}

INSTANTIATE_TEST_SUITE_P(Pictures, PalettePicture, testing::ValuesIn(PalettePictures()),
                         [](const auto& param) { return std::string(param.param.Name); });

// Alpha is ignored, because black pixels decode as opaque.
bool IsBlack(const TRgba& c) {
  return c[0] == 0 && c[1] == 0 && c[2] == 0;
}

// The bitmap font draws cell g of 31 x 27 pixels at ((g mod 10) x 32, (g div 10) x 28) and
// treats black as transparent.
constexpr int kCellWidth = 31, kCellHeight = 27, kPitchX = 32, kPitchY = 28,
              kGlyphs = 'Z' - ' ' + 1;

TEST(GlyphSheet, EveryVisibleGlyphDrawsInsideItsCell) {
  const platform::TPicture sheet = platform::LoadPicture("glyphs");
  for (int g = 0; g < kGlyphs; ++g) {
    // Cell g holds the character ' ' + g: 'A' is cell 33, so column 3 and row 3, at (96, 84).
    const int left = g % 10 * kPitchX, top = g / 10 * kPitchY;
    int lit = 0;
    for (int y = top; y < top + kCellHeight; ++y) {
      for (int x = left; x < left + kCellWidth; ++x) lit += !IsBlack(PixelAt(sheet, x, y));
    }
    if (g == 0) {
      EXPECT_EQ(lit, 0) << "the space cell must stay empty";
    } else {
      // Asking for more than ten lit pixels keeps a few stray specks from passing as a glyph.
      EXPECT_GT(lit, 10) << "glyph for '" << static_cast<char>(' ' + g) << "' is missing";
    }
  }
}

TEST(GlyphSheet, GapsBetweenCellsAndUnusedCellsStayBlack) {
  const platform::TPicture sheet = platform::LoadPicture("glyphs");
  // Rounds up to whole rows: 59 glyphs need 6 rows, 168 pixels, which leaves out the credit line
  // in the last 8 of 176.
  const int glyphRows = (kGlyphs + 9) / 10 * kPitchY;
  for (int y = 0; y < glyphRows; ++y) {
    for (int x = 0; x < sheet.Width; ++x) {
      // The gap is the one column or row left over by the pitch: x mod 32 = 31 or y mod 28 = 27.
      const bool inGap = x % kPitchX == kCellWidth || y % kPitchY == kCellHeight;
      // With 59 glyphs in a grid of 6 x 10, only cell 59, at the right end of the last row, is
      // unused.
      const bool inUnusedCell = y / kPitchY * 10 + x / kPitchX >= kGlyphs;
      if (inGap || inUnusedCell) {
        ASSERT_TRUE(IsBlack(PixelAt(sheet, x, y))) << "pixel (" << x << ", " << y << ")";
      }
    }
  }
}

TEST(GlyphSheet, CreditLineSitsInTheBottomEightRows) {
  const platform::TPicture sheet = platform::LoadPicture("glyphs");
  int lit = 0;
  for (int y = sheet.Height - 8; y < sheet.Height; ++y) {
    for (int x = 0; x < sheet.Width; ++x) lit += !IsBlack(PixelAt(sheet, x, y));
  }
  EXPECT_GT(lit, 100);
}

TEST(FigurePicture, IsAGreenFigureOnBlack) {
  const platform::TPicture figure = platform::LoadPicture("figure");
  int green = 0, lit = 0;
  for (int y = 0; y < figure.Height; ++y) {
    for (int x = 0; x < figure.Width; ++x) {
      const TRgba c = PixelAt(figure, x, y);
      if (IsBlack(c)) continue;
      ++lit;
      // Green must be strictly the strongest channel, so grey or white pixels count as lit but not
      // as green.
      green += c[1] > c[0] && c[1] > c[2];
    }
  }
  EXPECT_GT(lit, figure.Width * figure.Height / 5);
  EXPECT_GT(green, lit / 2);
  for (const auto& [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}}) {
    EXPECT_TRUE(IsBlack(PixelAt(figure, x, y)));
  }
}

TEST(GlowPicture, FadesFromAWhiteCentreToBlackEdges) {
  const platform::TPicture glow = platform::LoadPicture("glow");
  EXPECT_GE(PixelAt(glow, 64, 64)[0], 250);
  // Starts above any byte value so the first sample passes; after that each sample, 8 pixels
  // further out, must be strictly darker.
  int previous = 256;
  for (int x = 64; x < 128; x += 8) {
    const int v = PixelAt(glow, x, 64)[0];
    EXPECT_LT(v, previous) << "at x " << x;
    previous = v;
  }
  for (int i = 0; i < 128; ++i) {
    EXPECT_TRUE(IsBlack(PixelAt(glow, i, 0)));
    EXPECT_TRUE(IsBlack(PixelAt(glow, 0, i)));
  }
}

TEST(StripPicture, IsGreyThroughout) {
  const platform::TPicture strip = platform::LoadPicture("strip");
  for (std::size_t i = 0; i < strip.Pixels.size(); i += 4) {
    ASSERT_EQ(strip.Pixels[i], strip.Pixels[i + 1]);
    ASSERT_EQ(strip.Pixels[i], strip.Pixels[i + 2]);
  }
}

TEST(OpeningPicture, HasLetteringAboveTheSkull) {
  const platform::TPicture opening = platform::LoadPicture("opening");
  // Counts lit pixels across the full width in rows top to bottom - 1.
  auto litIn = [&](int top, int bottom) {
    int lit = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = 0; x < opening.Width; ++x) lit += !IsBlack(PixelAt(opening, x, y));
    }
    return lit;
  };
  // A band of black separates the name from the skull.
  EXPECT_GT(litIn(0, 130), 20000);
  EXPECT_EQ(litIn(140, 150), 0);
  EXPECT_GT(litIn(160, 512), 50000);
}

TEST(FishSkinAtlas, SkinIsRedAboveFinsOnBlue) {
  const platform::TPicture atlas = platform::LoadPicture("fishskin");
  const TRgba skin = PixelAt(atlas, 128, 60);
  EXPECT_GT(skin[0], skin[1] + 60);
  EXPECT_GT(skin[0], skin[2] + 60);
  const TRgba background = PixelAt(atlas, 230, 490);  // beside the eye, where nothing is painted
  // The model's texture coordinate test recognises background by this same margin of blue over
  // red, so a duller blue here would let stray coordinates pass there.
  EXPECT_GT(background[2], background[0] + 60);
}

}  // namespace
