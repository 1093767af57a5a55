#pragma once
// Exact Euclidean distances to a shape's edge, the basis of outlines, bevels and glows.

#include <vector>

#include "mask.h"

namespace assetgen {

// Signed distance in pixels from each pixel centre to the edge of the shape (coverage >= 0.5):
// positive inside, negative outside. Coverage refines the edge to sub-pixel accuracy.
std::vector<float> SignedDistance(const TMask& mask);

}  // namespace assetgen
