// Read-back in either byte order gives the framebuffer's pixels in that order, bottom row
// first.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gl.h"
#include "platform/offscreen_context.h"
#include "platform/read_back.h"

namespace {

TEST(ReadBack, EachOrderHoldsThePixelsInThatOrderBottomRowFirst) {
  const platform::TGLOffscreenContext context(4, 2);
  // Bottom row red, top row blue.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 4, 1);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glScissor(0, 1, 4, 1);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  struct TCase {
    platform::TPixelOrder order;
    std::uint8_t bottom[4], top[4];
  };
  const TCase cases[] = {
      {platform::poRGBA, {255, 0, 0, 255}, {0, 0, 255, 255}},
      {platform::poBGRA, {0, 0, 255, 255}, {255, 0, 0, 255}},
  };
  for (const TCase& c : cases) {
    std::vector<std::uint8_t> pixels(4 * 2 * 4);
    platform::ReadFramebufferBottomUp(4, 2, c.order, pixels.data());
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(pixels[i], c.bottom[i]) << "bottom row, byte " << i;
      EXPECT_EQ(pixels[16 + i], c.top[i]) << "top row, byte " << i;
    }
  }
}

}  // namespace
