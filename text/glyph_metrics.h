#pragma once
// The measures of one glyph of outline text, shared by the font faces that make them and the
// glyph sets that keep them for every text object.

#include <glm/vec2.hpp>

namespace text {

// A glyph's box and advance, all in em units: the ink box's size, its top-left corner from
// the glyph's origin on the baseline, and the step to the next glyph's origin.
struct TGlyphMetricsFloat {
  float gmfBlackBoxX = 0.0f;
  float gmfBlackBoxY = 0.0f;
  glm::vec2 gmfptGlyphOrigin{0.0f, 0.0f};
  float gmfCellIncX = 0.0f;
  float gmfCellIncY = 0.0f;
};

}  // namespace text
