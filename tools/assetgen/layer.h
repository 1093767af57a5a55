#pragma once
// A picture element with its own coverage, laid over a background.

#include <vector>

#include "image.h"

namespace assetgen {

struct TLayer {
  TLayer(int width, int height) : Colour(width, height), Alpha(width * height, 0.0f) {}

  TImage Colour;
  std::vector<float> Alpha;
};

// Blends the layer over `target` with its top-left corner at (left, top); parts that fall
// outside the target are dropped.
void Composite(TImage& target, const TLayer& layer, int left, int top);

}  // namespace assetgen
