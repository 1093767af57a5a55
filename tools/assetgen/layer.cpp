/*
 * Lays a layer over a picture by mixing each pixel according to the layer's alpha, after skipping
 * the rows and columns that miss the target, so offsets may be negative.
 */
#include "layer.h"

#include <glm/glm.hpp>

namespace assetgen {

void Composite(TImage& target, const TLayer& layer, int left, int top) {
  for (int y = 0; y < layer.Colour.Height; ++y) {
    const int ty = top + y;
    if (ty < 0 || ty >= target.Height) continue;
    for (int x = 0; x < layer.Colour.Width; ++x) {
      const int tx = left + x;
      if (tx < 0 || tx >= target.Width) continue;
      const float a = layer.Alpha[y * layer.Colour.Width + x];
      glm::vec3& dst = target.At(tx, ty);
      dst = glm::mix(dst, layer.Colour.At(x, y), a);
    }
  }
}

}  // namespace assetgen
