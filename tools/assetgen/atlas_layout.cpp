/*
 * Converts between a region's local coordinates, atlas pixels and texture coordinates, with the
 * margin left outside the 0 to 1 range.
 */
#include "atlas_layout.h"

namespace assetgen {

glm::vec2 RegionPixel(const TAtlasRegion& region, glm::vec2 local) {
  const glm::vec2 origin(region.Left + region.Margin, region.Top + region.Margin);
  const glm::vec2 size(region.Width - 2 * region.Margin, region.Height - 2 * region.Margin);
  return origin + local * size;
}

glm::vec2 RegionLocal(const TAtlasRegion& region, glm::vec2 pixel) {
  const glm::vec2 origin(region.Left + region.Margin, region.Top + region.Margin);
  const glm::vec2 size(region.Width - 2 * region.Margin, region.Height - 2 * region.Margin);
  return (pixel - origin) / size;
}

glm::vec2 RegionUV(const TAtlasRegion& region, glm::vec2 local) {
  const glm::vec2 pixel = RegionPixel(region, local);
  // Flips v: local (0, 0) of kBodySkin is pixel (2, 2), which becomes about (0.008, 0.996).
  return {pixel.x / kAtlasWidth, 1.0f - pixel.y / kAtlasHeight};
}

}  // namespace assetgen
