#pragma once
// An embedded outline font opened with FreeType, handing out glyphs of 8-bit character codes as
// flattened contours and metrics in em-square units.

#include <memory>
#include <string>

#include "text/font.h"
#include "text/glyph_metrics.h"
#include "text/outline_flattener.h"

namespace text {

struct TOutlineGlyph {
  std::vector<TFlatContour> Contours;
  TGlyphMetricsFloat Metrics;
};

class TOutlineFontFace {
 public:
  // Null when the resource is missing or is no font FreeType can read; `why` then says which.
  static std::unique_ptr<TOutlineFontFace> Open(const std::string& resourceName, std::string& why);
  ~TOutlineFontFace();
  TOutlineFontFace(const TOutlineFontFace&) = delete;
  TOutlineFontFace& operator=(const TOutlineFontFace&) = delete;

  // The glyph of `code` read as Windows-1252 (the 8-bit text of the scene). Bold and italic are
  // made from the regular outline; underline and strike-out draw nothing extra. A code the
  // font lacks gets the font's missing-glyph shape. False, with `why`, when FreeType fails.
  bool LoadGlyph(unsigned char code, TFontStyles styles, double flatness, TOutlineGlyph& glyph,
                 std::string& why) const;

 private:
  struct TImpl;
  explicit TOutlineFontFace(std::unique_ptr<TImpl> impl);
  std::unique_ptr<TImpl> impl_;
};

// The Unicode character that Windows-1252 puts at `code`.
char32_t Windows1252ToUnicode(unsigned char code);

}  // namespace text
