#include "text/glyph_texture_image.h"

#include <gtest/gtest.h>

namespace texttest {
namespace {

platform::TPicture Picture(int width, int height, std::vector<std::uint8_t> rgb) {
  platform::TPicture p;
  p.Width = width;
  p.Height = height;
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    p.Pixels.insert(p.Pixels.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
  }
  return p;
}

TEST(GlyphTextureImage, SizesArePowersOfTwoNotBelowTheSheet) {
  const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 4}, {320, 512}, {176, 256}, {512, 512}};
  for (auto [n, expected] : cases) EXPECT_EQ(text::CeilPowerOfTwo(n), expected) << n;
}

// A 3 x 2 sheet: top row red, green, blue; bottom row black, white, grey.
platform::TPicture SmallSheet() {
  return Picture(3, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 90, 90, 90});
}

TEST(GlyphTextureImage, SheetSitsTopLeftWithRowsBottomFirstOnABlackMargin) {
  const text::TGlyphTextureImage image = text::MakeGlyphTextureImage(SmallSheet(), text::tiaOpaque);
  ASSERT_EQ(image.Width, 4);
  ASSERT_EQ(image.Height, 2);
  // The sheet's top row is the image's last row (t = 1 at the top).
  EXPECT_EQ(image.At(0, 1)[0], 255);
  EXPECT_EQ(image.At(1, 1)[1], 255);
  EXPECT_EQ(image.At(2, 1)[2], 255);
  EXPECT_EQ(image.At(1, 0)[0], 255);  // white, bottom row
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(image.At(3, y)[0] + image.At(3, y)[1] + image.At(3, y)[2], 0) << "margin row " << y;
  }
}

TEST(GlyphTextureImage, AlphaFollowsTheChosenRule) {
  struct Case {
    text::TGLTextureImageAlpha rule;
    // Alpha of the sheet's pixels, top row then bottom row, and of the margin.
    std::array<int, 7> alphas;
  };
  const Case cases[] = {
      // Keyed on the top-left (red) pixel.
      {text::tiaDefault, {0, 255, 255, 255, 255, 255, 255}},
      {text::tiaTopLeftPointColorTransparent, {0, 255, 255, 255, 255, 255, 255}},
      {text::tiaSuperBlackTransparent, {255, 255, 255, 0, 255, 255, 0}},
      {text::tiaAlphaFromIntensity, {85, 85, 85, 0, 255, 90, 0}},
      {text::tiaLuminance, {85, 85, 85, 0, 255, 90, 0}},
      {text::tiaLuminanceSqrt, {147, 147, 147, 0, 255, 151, 0}},
      {text::tiaOpaque, {255, 255, 255, 255, 255, 255, 255}},
      {text::tiaInverseLuminance, {170, 170, 170, 255, 0, 165, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("rule " + std::to_string(c.rule));
    const text::TGlyphTextureImage image = text::MakeGlyphTextureImage(SmallSheet(), c.rule);
    EXPECT_EQ(image.At(0, 1)[3], c.alphas[0]);
    EXPECT_EQ(image.At(1, 1)[3], c.alphas[1]);
    EXPECT_EQ(image.At(2, 1)[3], c.alphas[2]);
    EXPECT_EQ(image.At(0, 0)[3], c.alphas[3]);
    EXPECT_EQ(image.At(1, 0)[3], c.alphas[4]);
    EXPECT_EQ(image.At(2, 0)[3], c.alphas[5]);
    EXPECT_EQ(image.At(3, 0)[3], c.alphas[6]);
  }
}

TEST(GlyphTextureImage, DefaultRuleKeepsColoursAndClearsTheBlackBackgroundOfAProgramSheet) {
  // Black top-left, as the program's sheet has: the background and margin vanish.
  const platform::TPicture sheet = Picture(2, 1, {0, 0, 0, 200, 180, 40});
  const text::TGlyphTextureImage image = text::MakeGlyphTextureImage(sheet, text::tiaDefault);
  EXPECT_EQ(image.At(0, 0)[3], 0);
  EXPECT_EQ(image.At(1, 0)[3], 255);
  EXPECT_EQ(image.At(1, 0)[0], 200);
  EXPECT_EQ(image.At(1, 0)[1], 180);
  EXPECT_EQ(image.At(1, 0)[2], 40);
}

}  // namespace
}  // namespace texttest
