/*
 * Builds a glyph sheet in memory whose cells can be told apart by colour, and sets a font up to
 * read it.
 */
#include "synthetic_sheet.h"

#include <algorithm>

namespace texttest {

std::uint8_t CellGreen(int index) {
  // The cap keeps the value within a byte. The sheet has 60 cells, so the largest green is 4 * 59
  // = 236 and each cell's colour stays distinct.
  return static_cast<std::uint8_t>(std::min(4 * index, 252));
}

std::shared_ptr<const platform::TPicture> MakeSyntheticSheet() {
  auto sheet = std::make_shared<platform::TPicture>();
  sheet->Width = kSheetWidth;
  sheet->Height = kSheetHeight;
  sheet->Pixels.assign(static_cast<std::size_t>(kSheetWidth) * kSheetHeight * 4, 0);
  // Makes every pixel opaque, gaps included.
  for (std::size_t i = 3; i < sheet->Pixels.size(); i += 4) sheet->Pixels[i] = 255;
  // 176 / 28 gives 6 full rows; the 8 pixel rows left over stay black.
  const int rows = kSheetHeight / (kCellHeight + 1);
  // Cell 0 is the space: left black like the background, as the top-left pixel keys the
  // transparency.
  for (int index = 1; index < rows * kCellsPerRow; ++index) {
    // Index 33 lands in column 3, row 3, so its corner is at (96, 84).
    const int x0 = index % kCellsPerRow * (kCellWidth + 1);
    const int y0 = index / kCellsPerRow * (kCellHeight + 1);
    for (int y = y0; y < y0 + kCellHeight; ++y) {
      for (int x = x0; x < x0 + kCellWidth; ++x) {
        std::uint8_t* p = &sheet->Pixels[(static_cast<std::size_t>(y) * kSheetWidth + x) * 4];
        p[0] = 255;
        p[1] = CellGreen(index);
        p[2] = 128;
      }
    }
  }
  return sheet;
}

void ConfigureProgramFont(text::TGLCustomBitmapFont& font,
                          std::shared_ptr<const platform::TPicture> sheet) {
  font.SetGlyphs(std::move(sheet));
  font.SetGlyphsIntervalX(1);
  font.SetGlyphsIntervalY(1);
  font.Ranges().Add(' ', 'Z', 0);
  font.Ranges().Add('a', 'z', 33);
  font.SetCharWidth(31);
  font.SetCharHeight(27);
}

}  // namespace texttest
