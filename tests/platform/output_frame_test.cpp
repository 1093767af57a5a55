// The show's frame on outputs of every shape, the window size that fits on a screen, and the
// sizes the GL can render.

#include "platform/output_frame.h"

#include <gtest/gtest.h>

namespace {

using platform::FitInside;
using platform::FitOutputFrame;
using platform::TOutputFrame;
using platform::TPixelSize;

// The scale is the smaller of width / 1024 and height / 768. For 1920 x 1080 these are 1.875 and
// 1.40625, so the frame is 1440 pixels wide and 480 are left over, 240 on each side. An odd
// remainder is halved downwards, which puts the extra pixel on the right. An output of no size
// gives an empty frame with a scale of 1.
TEST(OutputFrame, IsTheLargestCentredRectangleOfTheShowsShape) {
  const struct {
    const char* what;
    int width, height;
    TOutputFrame expected;
  } cases[] = {
      {"the show's own size: every pixel as it was", 1024, 768, {0, 0, 1024, 768, 1.0f}},
      {"twice the size", 2048, 1536, {0, 0, 2048, 1536, 2.0f}},
      {"a wide panel: bars left and right", 1920, 1080, {240, 0, 1440, 1080, 1.40625f}},
      {"4K", 3840, 2160, {480, 0, 2880, 2160, 2.8125f}},
      {"5:4: bars above and below", 1280, 1024, {0, 32, 1280, 960, 1.25f}},
      {"a wide window", 1280, 720, {160, 0, 960, 720, 0.9375f}},
      {"a tall window", 800, 900, {0, 150, 800, 600, 0.78125f}},
      {"an odd remainder goes to the right", 1025, 768, {0, 0, 1024, 768, 1.0f}},
      {"a width that is no whole multiple", 1000, 700, {33, 0, 933, 700, 700.0f / 768.0f}},
      {"one pixel high", 10, 1, {4, 0, 1, 1, 1.0f / 768.0f}},
      {"a minimised window", 0, 0, {0, 0, 0, 0, 1.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TOutputFrame f = FitOutputFrame(c.width, c.height, 1024, 768);
    EXPECT_EQ(f.x, c.expected.x);
    EXPECT_EQ(f.y, c.expected.y);
    EXPECT_EQ(f.width, c.expected.width);
    EXPECT_EQ(f.height, c.expected.height);
    // The scale is the exact ratio, not one taken back from the rounded frame: for 1000 x 700 it
    // is 700 / 768 = 0.91146, while 933 / 1024 would give 0.91113.
    EXPECT_FLOAT_EQ(f.scale, c.expected.scale);
  }
}

// A window is only ever made smaller here, never enlarged to fill the screen. The shrunk side is
// rounded to the nearest pixel: 1024 x 740 / 768 is 986.67 and becomes 987. An available size of 0
// x 0 leaves the wanted size as it is.
TEST(OutputFrame, AWindowShrinksToTheLargestOfItsShapeThatFits) {
  const struct {
    const char* what;
    TPixelSize wanted, available, expected;
  } cases[] = {
      {"fits", {1024, 768}, {1920, 1050}, {1024, 768}},
      {"exactly fits", {1024, 768}, {1024, 768}, {1024, 768}},
      {"an 800 x 600 screen", {1024, 768}, {800, 600}, {800, 600}},
      {"a screen short of height by its panel", {1024, 768}, {1024, 740}, {987, 740}},
      {"a wide size on a narrow screen keeps its shape", {1920, 1080}, {1280, 1024}, {1280, 720}},
      {"nothing known about the screen", {1024, 768}, {0, 0}, {1024, 768}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FitInside(c.wanted, c.available), c.expected);
  }
}

// Each axis is bounded by the smaller of its viewport limit and the texture limit, here 4096 both
// ways. A size exactly at the bound still passes.
TEST(OutputFrame, RefusesSizesBeyondTheLargestViewportOrTexture) {
  const platform::TGLSizeLimits limits{16384, 8192, 4096};
  EXPECT_EQ(platform::CheckRenderableSize(4096, 4096, limits), "");
  EXPECT_EQ(platform::CheckRenderableSize(1024, 768, limits), "");
  const std::string wide = platform::CheckRenderableSize(4097, 768, limits);
  EXPECT_EQ(wide,
            "cannot render 4097 x 768 pixels: this OpenGL renders at most 4096 x 4096 (largest "
            "viewport 16384 x 8192, largest texture 4096)");
  EXPECT_NE(platform::CheckRenderableSize(1024, 4097, limits), "");
  // Now the viewport is the tighter limit, with a different bound for each axis, so a check
  // against the texture alone would let 1025 rows through.
  const platform::TGLSizeLimits lowViewport{2048, 1024, 16384};
  EXPECT_EQ(platform::CheckRenderableSize(2048, 1024, lowViewport), "");
  EXPECT_NE(platform::CheckRenderableSize(2048, 1025, lowViewport).find("at most 2048 x 1024"),
            std::string::npos);
}

}  // namespace
