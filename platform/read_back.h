#pragma once
// Reading the pixels of the current framebuffer back from GL.

#include <cstdint>
#include <vector>

namespace platform {

// Reads back the current framebuffer's w x h pixels as RGBA, top row first (finishes
// rendering first).
std::vector<std::uint8_t> ReadFramebufferRGBA(int width, int height);

// The byte order the current framebuffer is read back in without conversion.
enum TPixelOrder { poRGBA, poBGRA };
TPixelOrder NativePixelOrder();

// Reads the current framebuffer's w x h pixels into `out` (w * h * 4 bytes) as GL keeps them:
// bottom row first, in `order`. In its NativePixelOrder nothing is converted or flipped,
// which makes it the cheapest read-back for a consumer that can take that order (a video
// encoder can).
void ReadFramebufferBottomUp(int width, int height, TPixelOrder order, std::uint8_t* out);

}  // namespace platform
