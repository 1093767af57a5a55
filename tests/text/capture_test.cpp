// Whole frames as the intro shows them, at 1024 x 768. Set INTRO_CAPTURE_DIR to keep them as
// PNGs to look at; the title word is also held against a committed reference.

#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/dummy_cube.h"
#include "platform/offscreen_context.h"
#include "platform/picture.h"
#include "platform/png_codec.h"
#include "platform/scene_buffer.h"
#include "platform/world.h"
#include "support/image_compare.h"
#include "synthetic_sheet.h"
#include "text/hud_objects.h"
#include "text/space_text.h"

namespace texttest {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

class TextCapture : public ::testing::Test {
 protected:
  TextCapture() {
    auto& target = world.Objects().AddNewChild<platform::TGLDummyCube>();
    camera.Position().SetPoint(15, 0, 0);
    camera.SetTargetObject(&target);
    camera.SetFocalLength(820.0f * 50.0f / 280.0f);
    camera.SetDepthOfView(100);
    buffer.SetDepthTest(false);
    ConfigureProgramFont(font,
                         std::make_shared<platform::TPicture>(platform::LoadPicture("glyphs")));
  }

  std::vector<std::uint8_t> Capture(const std::string& name) {
    buffer.Render(world, camera, kWidth, kHeight);
    std::vector<std::uint8_t> pixels = context.ReadPixels();
    if (const char* dir = std::getenv("INTRO_CAPTURE_DIR")) {
      EXPECT_TRUE(
          platform::WritePNG(std::string(dir) + "/" + name + ".png", kWidth, kHeight, pixels));
    }
    return pixels;
  }

  // The title word as the scene holds it, turned a quarter so that it faces the camera.
  text::TGLSpaceText& AddTitle() {
    auto& title = world.Objects().AddNewChild<text::TGLSpaceText>();
    title.Material().FrontProperties().Ambient().SetColor(1.0f, 0.25f, 0.0f, 1.0f);
    title.Material().SetBlendingMode(platform::bmTransparency);
    title.Direction().SetVector(1, 0, 0);
    title.Scale().SetVector(3, 3, 3);
    title.SetExtrusion(0.1f);
    title.Font().SetName("Impact");
    title.Font().SetHeight(-11);
    title.SetText("Vantul");
    title.Adjust().SetHorz(text::haCenter);
    title.Adjust().SetVert(text::vaCenter);
    return title;
  }

  platform::TGLOffscreenContext context{kWidth, kHeight};
  platform::TGLWorld world;
  platform::TGLCamera camera;
  platform::TGLViewerBuffer buffer;
  text::TGLBitmapFont font;
};

TEST_F(TextCapture, PresentsCaption) {
  auto& caption = world.Objects().AddNewChild<text::TGLHUDText>();
  caption.SetBitmapFont(&font);
  caption.SetText("presents");
  caption.SetAlignment(text::taCenter);
  caption.SetLayout(text::tlCenter);
  caption.Position().SetPoint(kWidth / 2, kHeight - 70, 0);
  const std::vector<std::uint8_t> pixels = Capture("presents");
  // Lit only within the caption's band.
  for (int y : {683, 712}) {
    for (int x = 0; x < kWidth; x += 7) {
      EXPECT_EQ(pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4 + 1], 0) << x << "," << y;
    }
  }
}

TEST_F(TextCapture, InformationLine) {
  auto& info = world.Objects().AddNewChild<text::TGLHUDText>();
  info.SetBitmapFont(&font);
  info.SetText("120 Z0 P0 I200 F146 T1 HULK");
  const std::vector<std::uint8_t> pixels = Capture("information-line");
  // Something of the line is drawn in its first cell, nothing below its one row of glyphs.
  int firstCell = 0, belowLine = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int value = pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4 + 2];
      if (y < 27 && x < 31) firstCell += value;
      if (y >= 27) belowLine += value;
    }
  }
  EXPECT_GT(firstCell, 0);
  EXPECT_EQ(belowLine, 0);
}

TEST_F(TextCapture, ClosingLogoCoversTheScreen) {
  // The closing logo as the scene holds it: modulating what is below, so drawn here over white.
  buffer.BackgroundColor.SetColor(1, 1, 1, 1);
  auto& logo = world.Objects().AddNewChild<text::TGLHUDSprite>();
  logo.Material().SetBlendingMode(platform::bmModulate);
  logo.Material().Texture().SetImage(
      std::make_shared<platform::TPicture>(platform::LoadPicture("logo")));
  logo.Material().Texture().SetDisabled(false);
  logo.SetNoZWrite(false);
  logo.SetSize(kWidth, kHeight);
  logo.Position().SetPoint(kWidth / 2.0f, kHeight / 2.0f, 0);
  const std::vector<std::uint8_t> pixels = Capture("closing-logo");
  // The logo's black surround darkens every corner of the white frame.
  for (auto [x, y] :
       {std::pair{2, 2}, {kWidth - 3, 2}, {2, kHeight - 3}, {kWidth - 3, kHeight - 3}}) {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4];
    EXPECT_LT(p[0] + p[1] + p[2], 60) << x << "," << y;
  }
}

TEST_F(TextCapture, TitleWord) {
  AddTitle();
  const std::vector<std::uint8_t> pixels = Capture("title-vantul");
  // Tolerance: the software rasteriser is exact run to run; a few levels cover rounding in
  // another Mesa build, a mean of 0.2 a handful of edge pixels moving.
  EXPECT_TRUE(testsupport::MatchesReference(
      pixels, kWidth, kHeight, INTRO_SOURCE_DIR "/tests/text/references/title-vantul.png", 8, 0.2));
}

TEST_F(TextCapture, TitleWordUnderALight) {
  AddTitle();
  // The scene has no lamp; one from the camera's side shows the extruded walls and their
  // normals.
  glEnable(GL_LIGHT0);
  const GLfloat position[] = {1.0f, 1.0f, 2.0f, 0.0f};
  const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  const std::vector<std::uint8_t> pixels = Capture("title-vantul-lit");
  glDisable(GL_LIGHT0);
  // The face is lit far above the ambient-only level.
  int brightest = 0;
  for (std::size_t i = 0; i < pixels.size(); i += 4)
    brightest = std::max<int>(brightest, pixels[i]);
  EXPECT_GT(brightest, 150);
}

}  // namespace
}  // namespace texttest
