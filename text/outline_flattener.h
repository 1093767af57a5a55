#pragma once
// Glyph outlines as closed polygons: every conic and cubic arc is cut into straight segments
// until none strays further than the flatness from the true curve.

#include <vector>

#include <ft2build.h>
#include FT_OUTLINE_H

#include <glm/vec2.hpp>

namespace text {

// One closed contour; the last point joins back to the first and is not repeated.
using TFlatContour = std::vector<glm::dvec2>;

// `scale` turns font units into the caller's units (1 / units per em for em squares);
// `flatness` is the largest distance, in the caller's units, a segment may stray from its arc.
std::vector<TFlatContour> FlattenOutline(const FT_Outline& outline, double scale, double flatness);

// Positive for a counter-clockwise contour (y up), negative for a clockwise one.
double SignedArea(const TFlatContour& contour);

}  // namespace text
