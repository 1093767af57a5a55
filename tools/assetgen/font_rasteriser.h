#pragma once
// Lettering from a TrueType font through FreeType, as coverage masks.

#include <memory>
#include <string>
#include <string_view>

#include "mask.h"

namespace assetgen {

struct TTextBox {
  TMask Mask;
  int Baseline = 0;  // row of the baseline in the mask
  int CapTop = 0;    // row of the capital height above the baseline
};

class TFontRasteriser {
 public:
  // Throws std::runtime_error naming the file when FreeType cannot open it.
  explicit TFontRasteriser(const std::string& fontPath);
  ~TFontRasteriser();
  TFontRasteriser(const TFontRasteriser&) = delete;
  TFontRasteriser& operator=(const TFontRasteriser&) = delete;

  // Renders one line at `pixelSize` (em height) with `tracking` extra pixels between letters
  // and `slant` as a horizontal shear (x += slant * height above the baseline). `margin`
  // pixels of empty border are left all round so effects can grow outwards.
  TTextBox RenderLine(std::string_view text, int pixelSize, float tracking, float slant,
                      int margin) const;

 private:
  struct TLibrary;
  std::unique_ptr<TLibrary> Library;
  std::string Path;
};

}  // namespace assetgen
