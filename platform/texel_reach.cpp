/*
 * Reduces a texture's texels to tables that tell, for a row and a level, where the footprints
 * stronger than that level begin and end. Build works row by row: it gathers three strengths for
 * each footprint, then sweeps them from both ends to fill the two tables. Both are addressed
 * through Index, which uses height_, so the size must be set before the first write.
 */
#include "platform/texel_reach.h"

#include <algorithm>

namespace platform {
void TTexelReach::Clear() {
  width_ = height_ = maxColour_ = maxAlpha_ = minAlpha_ = 0;
  first_.clear();
  last_.clear();
}

// Both vectors must hold at least width * height entries. A size out of range leaves the object
// empty.
void TTexelReach::Build(const std::vector<std::uint8_t>& colour,
                        const std::vector<std::uint8_t>& alpha, int width, int height) {
  Clear();
  if (width <= 0 || height <= 0 || width > kSideLimit || height > kSideLimit) return;
  const auto w = static_cast<std::size_t>(width);
  const auto h = static_cast<std::size_t>(height);
  width_ = width;
  height_ = height;
  minAlpha_ = *std::min_element(alpha.begin(), alpha.begin() + static_cast<std::ptrdiff_t>(w * h));
  first_.assign(3 * h * 256, 0);
  last_.assign(3 * h * 256, 0);
  std::vector<int> strength[3];
  for (auto& s : strength) s.resize(w);
  for (std::size_t row = 0; row < h; ++row) {
    // The modulo wraps the top row to the bottom one; in a texture one texel high, the row is its
    // own neighbour.
    const std::size_t above = (row + 1) % h;
    for (std::size_t x = 0; x < w; ++x) {
      const std::size_t right = (x + 1) % w;
      const std::size_t q[4] = {row * w + x, row * w + right, above * w + x, above * w + right};
      int c = 0, a = 0;
      for (const std::size_t i : q) {
        c = std::max<int>(c, colour[i]);
        a = std::max<int>(a, alpha[i]);
      }
      maxColour_ = std::max(maxColour_, c);
      maxAlpha_ = std::max(maxAlpha_, a);
      strength[tsColour][x] = c;
      strength[tsAlpha][x] = a;
      strength[tsBoth][x] = std::max(c, a);
    }
    for (const TTexelStrength kind : {tsColour, tsAlpha, tsBoth}) {
      const std::vector<int>& s = strength[kind];
      // first(level) is the first footprint stronger than level: walking the row, each new
      // running maximum answers every level below it not yet answered.
      int answered = 0;
      // Strengths 0, 5, 3, 9 give x = 1 for levels 0 to 4, x = 3 for 5 to 8, and w = 4 from 9 up.
      for (std::size_t x = 0; x < w && answered < 256; ++x) {
        for (; answered < std::min(s[x], 256); ++answered) {
          first_[Index(kind, static_cast<int>(row), answered)] = static_cast<std::int16_t>(x);
        }
      }
      for (; answered < 256; ++answered) {
        first_[Index(kind, static_cast<int>(row), answered)] = static_cast<std::int16_t>(w);
      }
      answered = 0;
      // x is unsigned, so it is tested before the decrement; the loop still visits column 0 and
      // then ends.
      for (std::size_t x = w; x-- > 0 && answered < 256;) {
        for (; answered < std::min(s[x], 256); ++answered) {
          last_[Index(kind, static_cast<int>(row), answered)] = static_cast<std::int16_t>(x);
        }
      }
      for (; answered < 256; ++answered) {
        // With w in first_, -1 keeps first > last. Level 255 always ends here, as no byte exceeds
        // it.
        last_[Index(kind, static_cast<int>(row), answered)] = -1;
      }
    }
  }
}

}  // namespace platform
