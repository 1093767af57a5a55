#pragma once
// Choosing among the display modes the window system lists.

#include <vector>

namespace platform {

// A display mode as the window system lists it (a 32-bit mode may be listed at 24 bits: the
// padding byte is not counted).
struct TDisplayModeInfo {
  int width;
  int height;
  int bitsPerPixel;
};
// The index of the smallest listed mode at least width x height at `depth` bits or more;
// of two as large, the one of fewer bits. -1 when none fits.
int ChooseDisplayMode(const std::vector<TDisplayModeInfo>& modes, int width, int height,
                      int depth);

}  // namespace platform
