#pragma once
// A stand-in for the program's glyph sheet with known content: 320 x 176 pixels, cells of
// 31 x 27 on a pitch of 32 x 28 (10 per row), every cell but the first (the space) filled with
// an opaque colour that names its index; black gaps and background (transparent under the
// font's default alpha rule, keyed on the top-left pixel).

#include <cstdint>
#include <memory>

#include "platform/picture.h"
#include "text/bitmap_font.h"

namespace texttest {

constexpr int kSheetWidth = 320;
constexpr int kSheetHeight = 176;
constexpr int kCellWidth = 31;
constexpr int kCellHeight = 27;
constexpr int kCellsPerRow = 10;

// The colour of cell `index`: red 255, green 4 x index (capped), blue 128.
std::uint8_t CellGreen(int index);

std::shared_ptr<const platform::TPicture> MakeSyntheticSheet();

// The program's font settings: 31 x 27 cells with 1-pixel gaps, ' ' to 'Z' from glyph 0 and
// 'a' to 'z' from glyph 33, over `sheet`.
void ConfigureProgramFont(text::TGLCustomBitmapFont& font,
                          std::shared_ptr<const platform::TPicture> sheet);

}  // namespace texttest
