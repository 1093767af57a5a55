#include "text/hud_screen.h"

#include <gtest/gtest.h>

namespace texttest {
namespace {

// Where a local point lands on a W x H viewport, in pixels from the top-left corner.
glm::vec2 ScreenPixel(const platform::TMatrix& frame, glm::vec2 local, int w, int h) {
  const platform::TVector clip = frame * platform::TVector(local, 0.0f, 1.0f);
  return glm::vec2((clip.x + 1.0f) * 0.5f * static_cast<float>(w),
                   (1.0f - clip.y) * 0.5f * static_cast<float>(h));
}

struct AnchorCase {
  const char* name;
  glm::vec3 position;
  float rotation;
  glm::vec2 scale;
  float dpi;
  glm::vec2 local;
  glm::vec2 expectedPixel;
  float outputScale = 1.0f;  // the viewport is the show's 1024 x 768 times this
};

class HUDAnchor : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(HUDAnchor, PutsLocalPointsWhereTheScreenFrameSays) {
  const AnchorCase& c = GetParam();
  platform::TRenderContextInfo rci;
  rci.viewPortWidth = static_cast<int>(1024 * c.outputScale);
  rci.viewPortHeight = static_cast<int>(768 * c.outputScale);
  rci.renderDPI = c.dpi;
  rci.outputScale = c.outputScale;
  const platform::TMatrix frame = text::HUDAnchorFrame(rci, c.position, c.rotation, c.scale);
  const glm::vec2 pixel = ScreenPixel(frame, c.local, rci.viewPortWidth, rci.viewPortHeight);
  EXPECT_NEAR(pixel.x, c.expectedPixel.x, 1e-3);
  EXPECT_NEAR(pixel.y, c.expectedPixel.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HUDAnchor,
    ::testing::Values(
        // The "presents" caption's first glyph corner, 70 pixels above the bottom edge.
        AnchorCase{"Presents", {512, 698, 0}, 0, {1, 1}, 96, {-128, 14}, {384, 684}},
        AnchorCase{"PresentsLastCorner", {512, 698, 0}, 0, {1, 1}, 96, {127, -13}, {639, 711}},
        // The information line at the top-left corner.
        AnchorCase{"TopLeft", {0, 0, 0}, 0, {1, 1}, 96, {0, 0}, {0, 0}},
        // Counter-clockwise on screen: local +x turns to screen up (smaller y).
        AnchorCase{"Rotated90", {512, 384, 0}, 90, {1, 1}, 96, {100, 0}, {512, 284}},
        AnchorCase{"HalfScale", {512, 384, 0}, 0, {0.5f, 0.5f}, 96, {-128, 14}, {448, 377}},
        // Twice the DPI doubles the position and the scale.
        AnchorCase{"DoubleDPI", {100, 50, 0}, 0, {1, 1}, 192, {10, -10}, {220, 120}},
        // Drawn larger than its own size (the 4:3 frame of a 1920 x 1080 screen), the show
        // keeps its layout: the caption's corner is where it was, scaled with the frame.
        AnchorCase{"PresentsOnAWidePanel", {512, 698, 0}, 0, {1, 1}, 96, {-128, 14},
                   {540, 961.875f}, 1.40625f},
        AnchorCase{"RotatedAtTwiceTheSize", {512, 384, 0}, 90, {1, 1}, 96, {100, 0},
                   {1024, 568}, 2.0f},
        // The DPI and the output scale multiply.
        AnchorCase{"DoubleDPIAtTwiceTheSize", {100, 50, 0}, 0, {1, 1}, 192, {10, -10},
                   {440, 240}, 2.0f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(HUDPixelFrame, StartsFromTheBufferBaseProjection) {
  platform::TRenderContextInfo rci;
  rci.viewPortWidth = 200;
  rci.viewPortHeight = 100;
  const platform::TMatrix frame = text::HUDPixelFrame(rci);
  // Without a buffer the base is the identity: 100 pixels right is the right edge.
  EXPECT_NEAR((frame * platform::TVector(100, 50, 0, 1)).x, 1.0f, 1e-6);
  EXPECT_NEAR((frame * platform::TVector(100, 50, 0, 1)).y, 1.0f, 1e-6);
}

}  // namespace
}  // namespace texttest
