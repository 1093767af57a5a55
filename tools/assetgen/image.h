#pragma once
// The working form of every picture: floating-point RGB, top row first, values in 0..1.

#include <vector>

#include <glm/glm.hpp>

#include "check.h"

namespace assetgen {

struct TImage {
  TImage(int width, int height) : Width(width), Height(height), Pixels(width * height) {}

  glm::vec3& At(int x, int y) {
    Check(x >= 0 && x < Width && y >= 0 && y < Height, "pixel outside the image");
    return Pixels[y * Width + x];
  }
  const glm::vec3& At(int x, int y) const {
    Check(x >= 0 && x < Width && y >= 0 && y < Height, "pixel outside the image");
    return Pixels[y * Width + x];
  }

  int Width;
  int Height;
  std::vector<glm::vec3> Pixels;
};

}  // namespace assetgen
