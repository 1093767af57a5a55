// How a sprite's texture reaches the screen: a sprite larger on screen than its texture
// samples level 0 alone, a smaller one still reads the mipmaps (also once the same sprite has
// been drawn large); grey textures give what GL's grey formats mean in every mode.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/dummy_cube.h"
#include "platform/offscreen_context.h"
#include "platform/picture.h"
#include "platform/scene_buffer.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace {

constexpr int kSize = 192;
constexpr int kChecks = 64;  // texels a side, each black or white
// Bilinear sampling a little above the texture's size still spans most of black to white;
// mipmaps average the checks to one grey.
constexpr int kChecksContrast = 150;
constexpr int kGreyContrast = 30;

// One-texel checks: sampled at its own size or larger it stays black and white; shown much
// smaller, its mipmaps average it to grey.
std::shared_ptr<const platform::TPicture> Checkerboard() {
  auto picture = std::make_shared<platform::TPicture>();
  picture->Width = kChecks;
  picture->Height = kChecks;
  picture->BitsPerPixel = 32;
  for (int y = 0; y < kChecks; ++y) {
    for (int x = 0; x < kChecks; ++x) {
      const std::uint8_t v = (x + y) % 2 == 0 ? 255 : 0;
      picture->Pixels.insert(picture->Pixels.end(), {v, v, v, 255});
    }
  }
  return picture;
}

// A camera at the origin looking down -z: at distance 1 the square view spans -0.5 to 0.5,
// so a sprite W wide there covers 192 W pixels.
struct TSpriteScene {
  TSpriteScene() {
    camera.SetFocalLength(25.4f);
    camera.SetDepthOfView(100.0f);
    target.Position().SetPoint(0.0f, 0.0f, -1.0f);
    camera.SetTargetObject(&target);
  }

  platform::TGLSprite& AddSprite(float pixels, float centreX,
                                 std::shared_ptr<const platform::TPicture> image = Checkerboard()) {
    auto& sprite = world.Objects().AddNewChild<platform::TGLSprite>();
    sprite.SetSize(pixels / 192.0f, pixels / 192.0f);
    sprite.Position().SetPoint(centreX / 192.0f, 0.0f, -1.0f);
    sprite.Material().SetMaterialOptions(platform::moNoLighting);
    sprite.Material().FrontProperties().Diffuse().SetColor(platform::TVector(1, 1, 1, 1));
    platform::TGLTexture& texture = sprite.Material().Texture();
    texture.SetImage(std::move(image));
    texture.SetTextureMode(platform::tmModulate);
    texture.SetDisabled(false);
    return sprite;
  }

  void Render() { buffer.Render(world, camera, kSize, kSize); }

  platform::TGLWorld world;
  platform::TGLCamera& camera = world.Objects().AddNewChild<platform::TGLCamera>();
  platform::TGLDummyCube& target = world.Objects().AddNewChild<platform::TGLDummyCube>();
  platform::TGLViewerBuffer buffer;
};

// The darkest and brightest grey in the central half of a square `pixels` wide at `centreX`
// pixels right of the view's centre.
std::pair<int, int> Range(const platform::TGLOffscreenContext& context, float pixels,
                          float centreX) {
  const std::vector<std::uint8_t> rgba = context.ReadPixels();
  const int half = static_cast<int>(pixels / 4.0f);
  const int cx = kSize / 2 + static_cast<int>(centreX);
  const int cy = kSize / 2;
  int low = 255, high = 0;
  for (int y = cy - half; y < cy + half; ++y) {
    for (int x = cx - half; x < cx + half; ++x) {
      const int v = rgba[(static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4];
      low = std::min(low, v);
      high = std::max(high, v);
    }
  }
  return {low, high};
}

TEST(SpriteTexture, KeepsItsChecksWhenLargerAndAveragesThemWhenSmaller) {
  const platform::TGLOffscreenContext context(kSize, kSize);
  struct TCase {
    float pixels;
    bool checks;  // black and white, or one grey
  };
  for (const TCase c : {TCase{160.0f, true}, TCase{72.0f, true}, TCase{20.0f, false}}) {
    TSpriteScene scene;
    scene.AddSprite(c.pixels, 0.0f);
    scene.Render();
    const auto [low, high] = Range(context, c.pixels, 0.0f);
    if (c.checks) {
      EXPECT_GE(high - low, kChecksContrast) << c.pixels << " pixels: " << low << " to " << high;
    } else {
      EXPECT_LE(high - low, kGreyContrast) << c.pixels << " pixels: " << low << " to " << high;
    }
  }
}

TEST(SpriteTexture, ReadsTheMipmapsAgainOnceShrunkBelowItsTextureSize) {
  const platform::TGLOffscreenContext context(kSize, kSize);
  TSpriteScene scene;
  platform::TGLSprite& sprite = scene.AddSprite(120.0f, 0.0f);
  scene.Render();
  sprite.SetSize(20.0f / 192.0f, 20.0f / 192.0f);
  scene.Render();
  const auto [low, high] = Range(context, 20.0f, 0.0f);
  EXPECT_LE(high - low, kGreyContrast) << low << " to " << high;
}

// Intensity I acts as (I, I, I, I) and luminance L as (L, L, L, 1): modulated, the colour
// and alpha are the diffuse ones times those; replacing, they are the texel's, except that
// luminance keeps the diffuse alpha. Seen through blending over a coloured background.
TEST(SpriteTexture, GreyFormatsMeanWhatGLMakesOfThemInEachMode) {
  const platform::TGLOffscreenContext context(kSize, kSize);
  const float grey = 128.0f / 255.0f;
  const platform::TVector diffuse(0.8f, 0.4f, 1.0f, 0.5f);
  const platform::TVector background(0.2f, 0.6f, 0.0f, 1.0f);
  struct TCase {
    platform::TGLTextureFormat format;
    platform::TGLTextureMode mode;
    platform::TVector colour;  // what blending receives
  };
  const TCase cases[] = {
      {platform::tfIntensity, platform::tmModulate,
       platform::TVector(0.8f * grey, 0.4f * grey, grey, 0.5f * grey)},
      {platform::tfLuminance, platform::tmModulate,
       platform::TVector(0.8f * grey, 0.4f * grey, grey, 0.5f)},
      {platform::tfIntensity, platform::tmReplace, platform::TVector(grey, grey, grey, grey)},
      {platform::tfLuminance, platform::tmReplace, platform::TVector(grey, grey, grey, 0.5f)},
  };
  auto flat = std::make_shared<platform::TPicture>();
  flat->Width = flat->Height = 8;
  flat->BitsPerPixel = 32;
  flat->Pixels.assign(8 * 8 * 4, 128);
  for (const TCase& c : cases) {
    TSpriteScene scene;
    scene.buffer.BackgroundColor.SetColor(background);
    platform::TGLSprite& sprite = scene.AddSprite(64.0f, 0.0f, flat);
    sprite.Material().SetBlendingMode(platform::bmTransparency);
    sprite.Material().FrontProperties().Diffuse().SetColor(diffuse);
    sprite.Material().Texture().SetTextureFormat(c.format);
    sprite.Material().Texture().SetTextureMode(c.mode);
    scene.Render();
    const std::vector<std::uint8_t> rgba = context.ReadPixels();
    const std::size_t centre = (static_cast<std::size_t>(kSize / 2) * kSize + kSize / 2) * 4;
    for (int channel = 0; channel < 3; ++channel) {
      const float expected =
          c.colour[channel] * c.colour.a + background[channel] * (1.0f - c.colour.a);
      EXPECT_NEAR(rgba[centre + channel], expected * 255.0f, 2.0f)
          << "format " << c.format << ", mode " << c.mode << ", channel " << channel;
    }
  }
}

}  // namespace
