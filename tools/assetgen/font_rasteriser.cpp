/*
 * Turns one line of text into a single coverage mask, using a FreeType face that stays open for
 * the object's lifetime. RenderLine works in two passes. The first walks the text with a
 * fractional pen and copies each glyph's bitmap with its position; the second runs once the extent
 * of the line is known and merges those copies into a mask of the right size. The face carries the
 * pixel size and the shear as state, so RenderLine changes shared state although it is const.
 */
#include "font_rasteriser.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "check.h"

namespace assetgen {

struct TFontRasteriser::TLibrary {
  FT_Library Library = nullptr;
  FT_Face Face = nullptr;
};

namespace {

struct TPlacedBitmap {
  int Left;
  int Top;  // distance from the baseline up to the first row
  int Width;
  int Rows;
  std::vector<float> Coverage;
};

}  // namespace

TFontRasteriser::TFontRasteriser(const std::string& fontPath)
    : Library(std::make_unique<TLibrary>()), Path(fontPath) {
  if (FT_Init_FreeType(&Library->Library) != 0) throw std::runtime_error("FreeType: cannot start");
  if (FT_New_Face(Library->Library, fontPath.c_str(), 0, &Library->Face) != 0) {
    // A constructor that throws never reaches the destructor, so the library has to be released
    // here.
    FT_Done_FreeType(Library->Library);
    throw std::runtime_error(fontPath + ": FreeType cannot open this font");
  }
}

TFontRasteriser::~TFontRasteriser() {
  // The face belongs to the library and must go first.
  FT_Done_Face(Library->Face);
  FT_Done_FreeType(Library->Library);
}

TTextBox TFontRasteriser::RenderLine(std::string_view text, int pixelSize, float tracking,
                                     float slant, int margin) const {
  FT_Face face = Library->Face;
  Check(FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) == 0,
        Path + ": cannot set pixel size " + std::to_string(pixelSize));
  // A 16.16 shear matrix: FreeType slants the outline before it rasterises, which keeps the
  // lettering antialiased.
  FT_Matrix shear{0x10000, static_cast<FT_Fixed>(std::lround(slant * 0x10000)), 0, 0x10000};
  FT_Set_Transform(face, &shear, nullptr);

  std::vector<TPlacedBitmap> placed;
  float pen = 0;
  FT_UInt previous = 0;
  for (char c : text) {
    // Each byte is one character code. The cast keeps bytes above 127 from turning into negative
    // codes.
    const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<unsigned char>(c));
    Check(glyph != 0 || c == ' ', Path + ": no glyph for '" + std::string(1, c) + "'");
    if (previous != 0 && FT_HAS_KERNING(face)) {
      FT_Vector kern{};
      FT_Get_Kerning(face, previous, glyph, FT_KERNING_UNFITTED, &kern);
      // Kerning and advances come in 64ths of a pixel: a kern.x of -96 moves the pen back 1.5
      // pixels.
      pen += static_cast<float>(kern.x) / 64.0f;
    }
    Check(FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) == 0,
          Path + ": cannot render '" + std::string(1, c) + "'");
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // Only the placement is rounded. The pen keeps its fraction, so rounding errors do not add up
    // along the line.
    TPlacedBitmap p{static_cast<int>(std::lround(pen)) + face->glyph->bitmap_left,
                    face->glyph->bitmap_top,
                    static_cast<int>(bitmap.width),
                    static_cast<int>(bitmap.rows),
                    {}};
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      for (unsigned col = 0; col < bitmap.width; ++col) {
        // The next FT_Load_Glyph reuses the glyph slot, so the coverage is copied out now. Rows
        // are stepped by pitch, which may be larger than the width.
        p.Coverage.push_back(bitmap.buffer[row * bitmap.pitch + col] / 255.0f);
      }
    }
    placed.push_back(std::move(p));
    pen += static_cast<float>(face->glyph->advance.x) / 64.0f + tracking;
    previous = glyph;
  }
  FT_Set_Transform(face, nullptr, nullptr);

  // These starting values give empty or blank text a box of one pixel plus the margins.
  int minX = 0, maxX = 1, ascent = 1, descent = 0;
  for (const TPlacedBitmap& p : placed) {
    if (p.Width == 0) continue;
    minX = std::min(minX, p.Left);
    maxX = std::max(maxX, p.Left + p.Width);
    ascent = std::max(ascent, p.Top);
    descent = std::max(descent, p.Rows - p.Top);
  }
  TTextBox box;
  box.Mask = TMask(maxX - minX + 2 * margin, ascent + descent + 2 * margin);
  box.Baseline = margin + ascent;
  const FT_UInt capGlyph = FT_Get_Char_Index(face, 'H');
  FT_Load_Glyph(face, capGlyph, FT_LOAD_NO_HINTING);
  box.CapTop =
      box.Baseline - static_cast<int>(std::lround(face->glyph->metrics.horiBearingY / 64.0));
  for (const TPlacedBitmap& p : placed) {
    for (int row = 0; row < p.Rows; ++row) {
      for (int col = 0; col < p.Width; ++col) {
        // Subtracting minX makes room for ink left of the pen's origin: with minX -2 and a margin
        // of 12, a glyph at Left -2 starts in column 12.
        const int x = margin + p.Left - minX + col;
        const int y = box.Baseline - p.Top + row;
        float& dst = box.Mask.Coverage[y * box.Mask.Width + x];
        // The maximum, not the sum, keeps coverage within 1 where slanted or kerned neighbours
        // overlap.
        dst = std::max(dst, p.Coverage[row * p.Width + col]);
      }
    }
  }
  return box;
}

}  // namespace assetgen
