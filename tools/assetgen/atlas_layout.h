#pragma once
// Where each part of the fish lies in its 256 x 512 texture atlas. The model's texture
// coordinates and the painted atlas both come from here, so they cannot drift apart.

#include <glm/glm.hpp>

namespace assetgen {

inline constexpr int kAtlasWidth = 256;
inline constexpr int kAtlasHeight = 512;

// A rectangle of the atlas in pixels, top-left origin. Its content is addressed by local
// coordinates (0, 0) at the top left to (1, 1) at the bottom right of the area inside a margin
// that the painter fills with the edge colours, so filtering never reaches the background.
struct TAtlasRegion {
  int Left;
  int Top;
  int Width;
  int Height;
  int Margin;
};

inline constexpr TAtlasRegion kBodySkin{0, 0, 256, 192, 2};
inline constexpr TAtlasRegion kHeadSkin{0, 192, 256, 64, 2};
inline constexpr TAtlasRegion kTailFin{0, 256, 128, 128, 6};
inline constexpr TAtlasRegion kDorsalFin{128, 256, 128, 128, 6};
inline constexpr TAtlasRegion kAnalFin{0, 384, 128, 64, 6};
inline constexpr TAtlasRegion kPectoralFin{128, 384, 128, 64, 6};
inline constexpr TAtlasRegion kPelvicFin{0, 448, 128, 64, 6};
inline constexpr TAtlasRegion kEye{128, 448, 64, 64, 6};

// Pixel position (continuous, x right, y down) of a local coordinate.
glm::vec2 RegionPixel(const TAtlasRegion& region, glm::vec2 local);
// The inverse: local coordinate of a pixel position.
glm::vec2 RegionLocal(const TAtlasRegion& region, glm::vec2 pixel);
// Texture coordinate of a local coordinate, with v growing upwards from the atlas's bottom
// row as the model format has it.
glm::vec2 RegionUV(const TAtlasRegion& region, glm::vec2 local);

}  // namespace assetgen
