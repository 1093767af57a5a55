// A HUD sprite blended by modulation over a mostly black picture is drawn only where its
// picture is lit and cleared to black elsewhere. That may only be done where it leaves every
// byte, alpha included, as the whole quad leaves it: each row draws a noisy backdrop, then
// the overlay once as TGLHUDSprite draws it and once as one plain quad.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/gl.h"
#include "platform/offscreen_context.h"
#include "platform/picture.h"
#include "platform/scene_buffer.h"
#include "platform/world.h"
#include "text/hud_objects.h"
#include "text/hud_screen.h"

namespace texttest {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

std::shared_ptr<platform::TPicture> Picture(int width, int height) {
  auto picture = std::make_shared<platform::TPicture>();
  picture->Width = width;
  picture->Height = height;
  picture->BitsPerPixel = 32;
  picture->Pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
  return picture;
}

std::uint8_t* PixelOf(platform::TPicture& picture, int x, int y) {
  return &picture.Pixels[(static_cast<std::size_t>(y) * picture.Width + x) * 4];
}

// Colours and alphas of every level, so that any change of the target shows.
std::shared_ptr<platform::TPicture> Noise() {
  auto picture = Picture(kWidth, kHeight);
  std::uint32_t state = 12345;
  for (std::uint8_t& byte : picture->Pixels) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(state >> 24);
  }
  return picture;
}

enum TOverlay {
  ovTwoLights,    // black, opaque, with two lit patches at different heights and sides
  ovDark,         // black and opaque everywhere
  ovClearCorner,  // as ovTwoLights, with a black corner and a lit texel not opaque
};

std::shared_ptr<platform::TPicture> Overlay(TOverlay kind) {
  auto picture = Picture(64, 48);
  for (int y = 0; y < picture->Height; ++y) {
    for (int x = 0; x < picture->Width; ++x) {
      std::uint8_t* p = PixelOf(*picture, x, y);
      p[3] = 255;
      if (kind == ovDark) continue;
      if (x >= 6 && x < 20 && y >= 5 && y < 12) p[0] = p[1] = 200, p[2] = 90;
      if (x >= 40 && x < 58 && y >= 30 && y < 41) p[0] = 30, p[1] = 250, p[2] = 120;
      if (kind == ovClearCorner && ((x < 4 && y >= 44) || (x == 10 && y == 8))) p[3] = 100;
    }
  }
  return picture;
}

// The overlay drawn as one whole quad, as TGLHUDSprite drew it before it knew its outline.
class PlainHUDSprite : public text::TGLHUDSprite {
 public:
  INTRO_SCENE_CLASS(PlainHUDSprite)
  using TGLHUDSprite::TGLHUDSprite;

  void DoRender(platform::TRenderContextInfo& rci, bool, bool) override {
    platform::TGLMaterial& material = Material();
    const float f = platform::PixelFactor(rci);
    material.Apply(rci);
    do {
      const text::THUDScreenScope screen(
          text::HUDAnchorFrame(rci, Position().AsAffineVector(), Rotation(), std::nullopt));
      rci.GLStates->SetDepthWriteMask(false);
      const float left = -Width() * 0.5f * f, right = left + Width() * f;
      const float top = Height() * 0.5f * f, bottom = top - Height() * f;
      glBegin(GL_QUADS);
      glNormal3f(0.0f, 1.0f, 0.0f);
      glTexCoord2f(0.0f, 0.0f);
      glVertex2f(left, bottom);
      glTexCoord2f(1.0f, 0.0f);
      glVertex2f(right, bottom);
      glTexCoord2f(1.0f, 1.0f);
      glVertex2f(right, top);
      glTexCoord2f(0.0f, 1.0f);
      glVertex2f(left, top);
      glEnd();
      rci.GLStates->SetDepthWriteMask(true);
    } while (material.UnApply(rci));
  }
};

struct CutCase {
  const char* name;
  platform::TGLTextureMode mode;
  platform::TGLTextureFormat format;
  float alpha;  // the overlay's diffuse alpha
  bool lit;
  TOverlay overlay;
  float width = kWidth;  // the overlay's size in pixels, centred on the view
  float height = kHeight;
  int originX = 0;  // the view inside a wider target
};

class HUDSpriteCut : public ::testing::TestWithParam<CutCase> {
 protected:
  HUDSpriteCut() {
    camera.Position().SetPoint(15, 0, 0);
    camera.SetTargetObject(&world.Objects());
    // Beside the view the target keeps the background, which is not black.
    buffer.BackgroundColor.SetColor(platform::TVector(0.3f, 0.5f, 0.7f, 0.9f));
    auto& backdrop = world.Objects().AddNewChild<text::TGLHUDSprite>();
    backdrop.Material().Texture().SetImage(Noise());
    backdrop.Material().Texture().SetTextureMode(platform::tmReplace);
    backdrop.Material().Texture().SetMinFilter(platform::miLinear);
    backdrop.Material().Texture().SetDisabled(false);
    backdrop.SetWidth(kWidth);
    backdrop.SetHeight(kHeight);
    backdrop.Position().SetPoint(kWidth / 2.0f, kHeight / 2.0f, 0);
  }

  template <class TSprite>
  std::vector<std::uint8_t> Draw(const CutCase& c) {
    auto& overlay = world.Objects().AddNewChild<TSprite>();
    platform::TGLMaterial& material = overlay.Material();
    material.SetBlendingMode(platform::bmModulate);
    if (!c.lit) material.SetMaterialOptions(platform::moNoLighting);
    material.FrontProperties().Diffuse().SetAlpha(c.alpha);
    material.Texture().SetImage(Overlay(c.overlay));
    material.Texture().SetTextureMode(c.mode);
    material.Texture().SetTextureFormat(c.format);
    material.Texture().SetMinFilter(platform::miLinear);
    material.Texture().SetDisabled(false);
    const int viewWidth = kWidth - 2 * c.originX;
    overlay.SetWidth(c.width);
    overlay.SetHeight(c.height);
    overlay.Position().SetPoint(viewWidth / 2.0f, kHeight / 2.0f, 0);
    buffer.OriginX = c.originX;
    buffer.Render(world, camera, viewWidth, kHeight);
    std::vector<std::uint8_t> pixels = context.ReadPixels();
    world.Objects().Remove(&overlay);
    return pixels;
  }

  // The same, drawn into a target with an alpha channel, which the window's has not.
  template <class TSprite>
  std::vector<std::uint8_t> DrawWithAlpha(const CutCase& c) {
    GLuint colour = 0, framebuffer = 0;
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    GLint alphaBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    EXPECT_EQ(alphaBits, 8);
    std::vector<std::uint8_t> pixels = Draw<TSprite>(c);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour);
    return pixels;
  }

  platform::TGLOffscreenContext context{kWidth, kHeight};
  platform::TGLWorld world;
  platform::TGLCamera camera;
  platform::TGLViewerBuffer buffer;
};

void ExpectSameBytes(const std::vector<std::uint8_t>& cut, const std::vector<std::uint8_t>& plain,
                     const char* target) {
  ASSERT_EQ(cut.size(), plain.size());
  std::size_t differing = 0, first = cut.size();
  for (std::size_t i = 0; i < cut.size(); ++i) {
    if (cut[i] == plain[i]) continue;
    ++differing;
    first = std::min(first, i);
  }
  EXPECT_EQ(differing, 0u) << target << ": first at pixel " << first / 4 % kWidth << ", "
                           << first / 4 / kWidth << " channel " << first % 4;
}

TEST_P(HUDSpriteCut, LeavesTheBytesOfTheWholeQuad) {
  const CutCase& c = GetParam();
  ExpectSameBytes(Draw<text::TGLHUDSprite>(c), Draw<PlainHUDSprite>(c), "without alpha");
  ExpectSameBytes(DrawWithAlpha<text::TGLHUDSprite>(c), DrawWithAlpha<PlainHUDSprite>(c),
                  "with alpha");
}

using platform::tfDefault;
using platform::tfLuminance;
using platform::tfRGB;
using platform::tfRGBA;
using platform::tmDecal;
using platform::tmModulate;
using platform::tmReplace;

INSTANTIATE_TEST_SUITE_P(
    Cases, HUDSpriteCut,
    ::testing::Values(
        // Cut: black texels blacken, the target's alpha kept (fragment alpha 1) or cleared (0).
        CutCase{"DecalOpaque", tmDecal, tfDefault, 1.0f, true, ovTwoLights},
        CutCase{"ModulateKeepsAlpha", tmModulate, tfRGBA, 1.0f, true, ovTwoLights},
        CutCase{"ModulateClearsAlpha", tmModulate, tfRGBA, 0.0f, true, ovTwoLights},
        CutCase{"ModulateUnlit", tmModulate, tfDefault, 1.0f, false, ovTwoLights},
        CutCase{"ReplaceTexelAlpha", tmReplace, tfRGBA, 0.5f, true, ovTwoLights},
        CutCase{"LuminanceModulated", tmModulate, tfLuminance, 1.0f, true, ovTwoLights},
        CutCase{"NothingLit", tmDecal, tfRGB, 1.0f, true, ovDark},
        CutCase{"ViewInsideWiderTarget", tmDecal, tfDefault, 1.0f, true, ovTwoLights, kWidth - 120,
                kHeight, 60},
        // Whole: an alpha between 0 and 1 scales the target's; a translucent black texel
        // as a decal shows the fragment's colour; a quad short of the view leaves the rest.
        CutCase{"ModulateHalfAlpha", tmModulate, tfRGBA, 0.5f, true, ovTwoLights},
        CutCase{"ReplaceVertexAlpha", tmReplace, tfRGB, 0.5f, true, ovTwoLights},
        CutCase{"DecalTranslucentCorner", tmDecal, tfDefault, 1.0f, true, ovClearCorner},
        CutCase{"ModulateTranslucentCorner", tmModulate, tfRGBA, 1.0f, true, ovClearCorner},
        CutCase{"ShortOfTheView", tmDecal, tfDefault, 1.0f, true, ovTwoLights, kWidth - 90,
                kHeight - 61}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace texttest
