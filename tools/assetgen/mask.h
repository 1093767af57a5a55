#pragma once
// Coverage in 0..1 per pixel, top row first: lettering before it is shaded.

#include <vector>

namespace assetgen {

struct TMask {
  TMask() = default;
  TMask(int width, int height) : Width(width), Height(height), Coverage(width * height, 0.0f) {}

  float At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return 0.0f;
    return Coverage[y * Width + x];
  }

  int Width = 0;
  int Height = 0;
  std::vector<float> Coverage;
};

}  // namespace assetgen
