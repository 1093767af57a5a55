/*
 * Copies the current framebuffer into client memory, either into a new buffer turned top row first
 * or straight into the caller's in GL's own row order. Both ways leave the pack alignment at 1.
 */
#include "platform/read_back.h"

#include <cstring>

#include "platform/gl.h"

namespace platform {

std::vector<std::uint8_t> ReadFramebufferRGBA(int width, int height) {
  glFinish();
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<std::uint8_t> topDown(bottomUp.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::memcpy(&topDown[static_cast<std::size_t>(y) * row],
                &bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row);
  }
  return topDown;
}

int BytesPerPixel(TPixelOrder order) { return order == poRGB ? 3 : 4; }

void ReadFramebufferBottomUp(int width, int height, TPixelOrder order, std::uint8_t* out) {
  // Indexed by TPixelOrder, so the entries must keep the enum's order.
  static constexpr GLenum kFormats[] = {GL_RGBA, GL_BGRA, GL_RGB};
  // GL's default alignment of 4 would pad three-byte rows: 5 RGB pixels must take 15 bytes here,
  // not 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, kFormats[order], GL_UNSIGNED_BYTE, out);
}

}  // namespace platform
