#pragma once
// Reading the pixels of the current framebuffer back from GL.

#include <cstdint>
#include <vector>

namespace platform {

// Reads back the current framebuffer's w x h pixels as RGBA, top row first (finishes
// rendering first).
std::vector<std::uint8_t> ReadFramebufferRGBA(int width, int height);

// The layouts the current framebuffer is read back in: four bytes a pixel in either order, or
// three without the alpha, which a video encoder that ignores alpha takes for a quarter less.
enum TPixelOrder { poRGBA, poBGRA, poRGB };
int BytesPerPixel(TPixelOrder order);

// Reads the current framebuffer's w x h pixels into `out` (w * h * BytesPerPixel(order) bytes)
// bottom row first, as GL keeps them: no flip on our side, for a consumer that can turn the
// picture over itself (a video encoder can).
void ReadFramebufferBottomUp(int width, int height, TPixelOrder order, std::uint8_t* out);

}  // namespace platform
