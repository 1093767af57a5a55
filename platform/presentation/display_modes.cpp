#include "platform/presentation/display_modes.h"

#include <cstddef>

namespace platform {

int ChooseDisplayMode(const std::vector<TDisplayModeInfo>& modes, int width, int height,
                      int depth) {
  int best = -1;
  int bestBits = 0;
  for (std::size_t i = 0; i < modes.size(); ++i) {
    const TDisplayModeInfo& mode = modes[i];
    int bits = mode.bitsPerPixel;
    if (bits == 24 && depth == 32) bits = 32;
    if (mode.width < width || mode.height < height || bits < depth) continue;
    // The window system lists the deepest modes first: without the depth tie-break a 16-bit
    // desktop would get a 32-bit mode of the same size.
    const TDisplayModeInfo* current = best < 0 ? nullptr : &modes[static_cast<std::size_t>(best)];
    const long area = static_cast<long>(mode.width) * mode.height;
    const long bestArea = current ? static_cast<long>(current->width) * current->height : 0;
    if (!current || area < bestArea || (area == bestArea && bits < bestBits)) {
      best = static_cast<int>(i);
      bestBits = bits;
    }
  }
  return best;
}

}  // namespace platform
