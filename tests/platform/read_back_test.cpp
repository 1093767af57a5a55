// Read-back in each layout gives the framebuffer's pixels in that layout, bottom row first.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gl.h"
#include "platform/offscreen_context.h"
#include "platform/read_back.h"

namespace {

TEST(ReadBack, EachLayoutHoldsThePixelsInThatLayoutBottomRowFirst) {
  // Rows of three bytes a pixel that end off a four-byte boundary: packed, not padded.
  constexpr int kWidth = 5;
  const platform::TGLOffscreenContext context(kWidth, 2);
  // Bottom row red, top row blue.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, kWidth, 1);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glScissor(0, 1, kWidth, 1);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  struct TCase {
    platform::TPixelOrder order;
    int bytes;
    std::vector<std::uint8_t> bottom, top;  // one pixel of each row
  };
  const TCase cases[] = {
      {platform::poRGBA, 4, {255, 0, 0, 255}, {0, 0, 255, 255}},
      {platform::poBGRA, 4, {0, 0, 255, 255}, {255, 0, 0, 255}},
      {platform::poRGB, 3, {255, 0, 0}, {0, 0, 255}},
  };
  for (const TCase& c : cases) {
    ASSERT_EQ(platform::BytesPerPixel(c.order), c.bytes) << "layout " << c.order;
    // One byte more than the picture: a read-back that writes four bytes a pixel where it
    // should write three overruns it.
    const std::size_t size = static_cast<std::size_t>(kWidth * 2 * c.bytes);
    std::vector<std::uint8_t> pixels(size + 1, 7);
    platform::ReadFramebufferBottomUp(kWidth, 2, c.order, pixels.data());
    for (int x = 0; x < kWidth; ++x) {
      const std::size_t bottom = static_cast<std::size_t>(x * c.bytes);
      const std::size_t top = bottom + static_cast<std::size_t>(kWidth * c.bytes);
      for (int i = 0; i < c.bytes; ++i) {
        EXPECT_EQ(pixels[bottom + i], c.bottom[i])
            << "layout " << c.order << ", bottom row, pixel " << x << ", byte " << i;
        EXPECT_EQ(pixels[top + i], c.top[i])
            << "layout " << c.order << ", top row, pixel " << x << ", byte " << i;
      }
    }
    EXPECT_EQ(pixels[size], 7) << "layout " << c.order << " wrote past the picture";
  }
}

}  // namespace
