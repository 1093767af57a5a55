// The fountain sprites' glow, used as intensity: white at the centre, fading softly to black
// well before the edges, so the sprite's square never shows.

#include <algorithm>
#include <cmath>

#include "noise.h"
#include "palette_quantiser.h"
#include "pictures.h"

namespace assetgen {
namespace {

constexpr int kSize = 128;

float SmoothStep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

TFileBytes MakeGlowPicture() {
  TImage picture(kSize, kSize);
  const float centre = (kSize - 1) / 2.0f;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float r = std::hypot(x - centre, y - centre) / (kSize / 2.0f);
      // A bright core in a wide halo, clipped smoothly to zero at the rim.
      const float halo = std::exp(-r * r * 3.5f);
      const float core = std::exp(-r * r * 30.0f);
      const float v = (0.8f * halo + 0.2f * core) * (1 - SmoothStep(0.6f, 0.95f, r));
      // Under a grey level of noise hides the banding of 8 bits and leaves no level unused.
      const float dither = v > 0 ? (Hash(x, y, 3) - 0.5f) * 1.5f / 255.0f : 0.0f;
      picture.At(x, y) = glm::vec3(std::clamp(v + dither, 0.0f, 1.0f));
    }
  }
  std::vector<TRgb8> greys;
  for (int i = 0; i < 256; ++i) {
    const auto g = static_cast<std::uint8_t>(i);
    greys.push_back({g, g, g});
  }
  return EncodeIndexedBmp(QuantiseToPalette(picture, greys, false));
}

}  // namespace assetgen
