// Point lights as the screen shows them: glows that fade from the inner to the outer colour
// and with age, add up where they overlap, and leave the corners of their squares dark.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "effects/point_light_pfx.h"
#include "particle_scene.h"
#include "support/image_compare.h"

namespace {

class PointLightImage : public effectstest::ParticleScene {
 protected:
  PointLightImage() {
    lights.SetRenderer(&renderer);
    lights.SetColorMode(effects::scmFade);
    lights.ColorInner().SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    lights.ColorOuter().SetColor(1.0f, 0.25f, 0.0f, 1.0f);
    lights.ParticleSize = 2.0f;
    lights.CurrentTime = 1.5;
  }

  // A light `born` seconds into the clock, ten units in front of the camera.
  effects::TGLParticle& Light(float x, float y, double born, float scale = 1.0f) {
    effects::TGLParticle& p = lights.CreateParticle();
    p.Position = {x, y, -10.0f};
    p.CreationTime = born;
    p.EffectScale = scale;
    return p;
  }

  const std::uint8_t* Pixel(const std::vector<std::uint8_t>& pixels, int x, int y) const {
    return &pixels[(static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4];
  }
  // Ten units ahead the view is ten units across. The pixel where a point at (x, y) there
  // lands (top row first):
  static constexpr float kPixelsPerUnit = kSize / 10.0f;
  static int Column(float x) { return static_cast<int>(kSize / 2 + x * kPixelsPerUnit); }
  static int Row(float y) { return static_cast<int>(kSize / 2 - y * kPixelsPerUnit); }

  effects::TGLPointLightPFXManager lights;
};

TEST_F(PointLightImage, GlowsFadeOutwardAndWithAgeAndAddUp) {
  // Glows of radius 2 / sqrt(2) units, twice that for the large one.
  Light(-2.5f, 2.5f, 1.5);         // new
  Light(2.5f, 2.5f, 0.0);          // halfway through its life
  Light(-2.5f, -2.5f, 1.5, 2.0f);  // new, twice the size
  Light(2.0f, -2.5f, 1.5);         // two new ones overlapping
  Light(3.0f, -2.5f, 1.5);
  Render();
  const std::vector<std::uint8_t> pixels = context.ReadPixels();

  const std::uint8_t* fresh = Pixel(pixels, Column(-2.5f), Row(2.5f));
  const std::uint8_t* aged = Pixel(pixels, Column(2.5f), Row(2.5f));
  EXPECT_GT(fresh[1], 200) << "a new light is nearly white at its centre";
  EXPECT_LT(aged[1], fresh[1] / 2) << "at half its life it has faded";
  const std::uint8_t* rim = Pixel(pixels, Column(-2.5f + 0.8f), Row(2.5f));
  EXPECT_GT(rim[0], rim[1] + 10) << "towards the rim the outer colour shows";
  const std::uint8_t* corner = Pixel(pixels, Column(-2.5f + 1.3f), Row(2.5f + 1.3f));
  EXPECT_LT(corner[0], 8) << "the square's corners stay dark";
  const std::uint8_t* large = Pixel(pixels, Column(-2.5f + 1.25f), Row(-2.5f));
  const std::uint8_t* small = Pixel(pixels, Column(-2.5f + 1.25f), Row(2.5f));
  EXPECT_GT(large[0], small[0] + 40) << "the larger glow reaches further";
  const std::uint8_t* between = Pixel(pixels, Column(2.5f), Row(-2.5f));
  const std::uint8_t* single = Pixel(pixels, Column(-2.5f + 0.5f), Row(2.5f));
  EXPECT_GT(between[1], single[1] * 3 / 2) << "overlapping glows add up";

  // Tolerance: the software rasteriser is exact run to run; a few levels cover rounding in
  // another Mesa build, a small mean the odd edge pixel.
  EXPECT_TRUE(testsupport::MatchesReference(
      pixels, kSize, kSize, INTRO_SOURCE_DIR "/tests/effects/references/point-lights.png", 8, 0.3));
}

}  // namespace
