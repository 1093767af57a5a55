// The bitmap font's sheet: chrome capitals, digits and signs for the codes ' ' to 'Z' in a grid
// of 31 x 27 cells with 1-pixel gaps, and a credit line in the bottom rows that no cell covers.
// The font treats every pixel equal to the top-left one as transparent, so the background is
// palette entry 0, black, and no glyph may reach into a gap or a neighbouring cell.

#include <algorithm>
#include <string>

#include "chrome_lettering.h"
#include "fonts.h"
#include "palette_quantiser.h"
#include "pictures.h"

namespace assetgen {
namespace {

constexpr int kSheetWidth = 320;
constexpr int kSheetHeight = 176;
constexpr int kColours = 16;
constexpr int kCellWidth = 31;
constexpr int kCellHeight = 27;
constexpr int kCellsPerRow = 10;
constexpr int kPitchX = kCellWidth + 1;
constexpr int kPitchY = kCellHeight + 1;
constexpr char kFirstCode = ' ';
constexpr char kLastCode = 'Z';
constexpr int kBaselineRow = 23;  // within the cell; leaves room for ',' and 'Q' below
constexpr int kGlyphSize = 27;    // em height; capitals come out about 20 pixels tall
constexpr int kSupersample = 4;
constexpr int kCreditTop = 168;
constexpr int kCreditSize = 9;
constexpr const char* kCredit = "FONT BY MIRASK - CHROME SET ONE";
const glm::vec3 kCreditColour(0.55f, 0.62f, 0.80f);

struct TBounds {
  int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;  // inclusive
  bool Empty() const { return Right < Left; }
};

TBounds CoveredBounds(const TLayer& layer) {
  TBounds b;
  for (int y = 0; y < layer.Colour.Height; ++y) {
    for (int x = 0; x < layer.Colour.Width; ++x) {
      if (layer.Alpha[y * layer.Colour.Width + x] <= 0) continue;
      b.Left = std::min(b.Left, x);
      b.Right = std::max(b.Right, x);
      b.Top = std::min(b.Top, y);
      b.Bottom = std::max(b.Bottom, y);
    }
  }
  return b;
}

// Draws one glyph into its cell, shrinking it until it fits: wide signs such as 'M', 'W' and
// '%' would otherwise spill into the gap the font never samples.
void DrawGlyph(TImage& sheet, const TFontRasteriser& font, char code, int cellX, int cellY) {
  const TChromeStyle style{1.2f, 2.2f, 0.52f, 0.0f};
  for (int size = kGlyphSize; size > kGlyphSize / 2; --size) {
    const TTextBox box =
        font.RenderLine(std::string(1, code), size * kSupersample, 0, 0, 3 * kSupersample);
    const TLayer layer = ShadeChrome(box, kSupersample, style);
    const TBounds b = CoveredBounds(layer);
    Check(!b.Empty(), std::string("glyph '") + code + "' draws nothing");
    const int width = b.Right - b.Left + 1, height = b.Bottom - b.Top + 1;
    if (width > kCellWidth || height > kCellHeight) continue;
    const int left = (kCellWidth - width) / 2 - b.Left;
    int top = kBaselineRow - box.Baseline / kSupersample;
    top = std::clamp(top, -b.Top, kCellHeight - 1 - b.Bottom);
    TImage cell(kCellWidth, kCellHeight);
    Composite(cell, layer, left, top);
    for (int y = 0; y < kCellHeight; ++y) {
      for (int x = 0; x < kCellWidth; ++x) sheet.At(cellX + x, cellY + y) = cell.At(x, y);
    }
    return;
  }
  Check(false, std::string("glyph '") + code + "' does not fit a cell at any size");
}

void DrawCredit(TImage& sheet, const TFontRasteriser& font) {
  const TTextBox box =
      font.RenderLine(kCredit, kCreditSize * kSupersample, 0.6f * kSupersample, 0, 0);
  // Plain lettering: shade nothing, only average the coverage down.
  TLayer layer((box.Mask.Width + kSupersample - 1) / kSupersample,
               (box.Mask.Height + kSupersample - 1) / kSupersample);
  for (int y = 0; y < box.Mask.Height; ++y) {
    for (int x = 0; x < box.Mask.Width; ++x) {
      layer.Alpha[(y / kSupersample) * layer.Colour.Width + x / kSupersample] +=
          box.Mask.At(x, y) / (kSupersample * kSupersample);
    }
  }
  for (glm::vec3& p : layer.Colour.Pixels) p = kCreditColour;
  const TBounds b = CoveredBounds(layer);
  const int width = b.Right - b.Left + 1, height = b.Bottom - b.Top + 1;
  Check(width <= kSheetWidth && height <= kSheetHeight - kCreditTop,
        "credit line does not fit the bottom rows");
  Composite(sheet, layer, (kSheetWidth - width) / 2 - b.Left,
            kCreditTop + (kSheetHeight - kCreditTop - height) / 2 - b.Top);
}

}  // namespace

TFileBytes MakeGlyphSheet() {
  const TFontRasteriser glyphFont(kGlyphFont);
  const TFontRasteriser creditFont(kSmallFont);
  TImage sheet(kSheetWidth, kSheetHeight);
  for (char code = kFirstCode + 1; code <= kLastCode; ++code) {
    const int glyph = code - kFirstCode;
    DrawGlyph(sheet, glyphFont, code, glyph % kCellsPerRow * kPitchX,
              glyph / kCellsPerRow * kPitchY);
  }
  Check((kLastCode - kFirstCode) / kCellsPerRow * kPitchY + kCellHeight <= kCreditTop,
        "glyph cells reach into the credit rows");
  DrawCredit(sheet, creditFont);
  return EncodeIndexedBmp(QuantiseAdaptive(sheet, kColours, {{0, 0, 0}}));
}

}  // namespace assetgen
