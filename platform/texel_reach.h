#pragma once
// Where a texture can bring anything to a fragment, for drawings that sample its level 0
// alone with a bilinear (or nearest) filter under GL_REPEAT. A sample at texel coordinate
// (u, v) reads the 2 x 2 texels of footprint (floor(u - 0.5), floor(v - 0.5)), wrapping
// round, so what it returns in each channel is at most that footprint's largest texel.
// Footprints are indexed like their lower left texel; footprint (W - 1, j) is the one
// that wraps from the right edge to the left.

#include <cstdint>
#include <vector>

namespace platform {

// How strong a footprint is, by the largest of its texels' colours (each the largest of
// red, green and blue as the texture environment sees them), of their alphas, or of both.
enum TTexelStrength { tsColour, tsAlpha, tsBoth };

class TTexelReach {
 public:
  // Each texel's colour and alpha, rows bottom first.
  void Build(const std::vector<std::uint8_t>& colour, const std::vector<std::uint8_t>& alpha,
             int width, int height);
  void Clear();
  bool Empty() const { return width_ == 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The largest colour and alpha of any footprint.
  int MaxColour() const { return maxColour_; }
  int MaxAlpha() const { return maxAlpha_; }
  // The smallest alpha of any texel.
  int MinAlpha() const { return minAlpha_; }

  // The first and last footprint of row `row` whose strength exceeds `level`; first > last
  // when none does.
  int First(TTexelStrength strength, int row, int level) const {
    return first_[Index(strength, row, level)];
  }
  int Last(TTexelStrength strength, int row, int level) const {
    return last_[Index(strength, row, level)];
  }

  // Larger textures are not described: the tables grow with the height, by 3 KB a row (a
  // picture the size of the show's view, as a full-screen overlay has, takes 2.3 MB).
  static constexpr int kSideLimit = 1024;

 private:
  std::size_t Index(TTexelStrength strength, int row, int level) const {
    return (static_cast<std::size_t>(strength) * static_cast<std::size_t>(height_) +
            static_cast<std::size_t>(row)) *
               256 +
           static_cast<std::size_t>(level);
  }

  int width_ = 0;
  int height_ = 0;
  int maxColour_ = 0;
  int maxAlpha_ = 0;
  int minAlpha_ = 0;
  std::vector<std::int16_t> first_;
  std::vector<std::int16_t> last_;
};

}  // namespace platform
