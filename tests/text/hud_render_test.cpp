// HUD objects drawn through the scene, read back as pixels.

#include <optional>

#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/offscreen_context.h"
#include "platform/picture.h"
#include "platform/scene_buffer.h"
#include "platform/world.h"
#include "synthetic_sheet.h"
#include "text/hud_objects.h"

namespace texttest {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct TPixelBox {
  int left = kWidth, top = kHeight, right = -1, bottom = -1;  // inclusive
};

// The box of every pixel brighter than black.
TPixelBox LitBox(const std::vector<std::uint8_t>& rgba) {
  TPixelBox box;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
      if (p[0] + p[1] + p[2] == 0) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

const std::uint8_t* Pixel(const std::vector<std::uint8_t>& rgba, int x, int y) {
  return &rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
}

class HUDRender : public ::testing::Test {
 protected:
  HUDRender() {
    ConfigureProgramFont(font, MakeSyntheticSheet());
    camera.Position().SetPoint(15, 0, 0);
    camera.SetTargetObject(&world.Objects());
  }

  text::TGLHUDText& AddText(const std::string& s, float x, float y) {
    auto& hud = world.Objects().AddNewChild<text::TGLHUDText>();
    hud.SetBitmapFont(&font);
    hud.SetText(s);
    hud.Position().SetPoint(x, y, 0);
    return hud;
  }
  std::vector<std::uint8_t> Render() {
    buffer.Render(world, camera, kWidth, kHeight);
    return context->ReadPixels();
  }

  std::optional<platform::TGLOffscreenContext> context{std::in_place, kWidth, kHeight};
  text::TGLBitmapFont font;
  platform::TGLWorld world;
  platform::TGLCamera camera;
  platform::TGLViewerBuffer buffer;
};

// The box in which glyph rows 0 and 26 and glyph columns 0 and 30 of every quad land.
struct SpanCase {
  const char* name;
  float x, y, rotation, scale, dpi;
  TPixelBox expected;
};

class PresentsSpan : public HUDRender, public ::testing::WithParamInterface<SpanCase> {};

TEST_P(PresentsSpan, CoversExactlyItsQuads) {
  const SpanCase& c = GetParam();
  text::TGLHUDText& hud = AddText("presents", c.x, c.y);
  hud.SetAlignment(text::taCenter);
  hud.SetLayout(text::tlCenter);
  hud.SetRotation(c.rotation);
  hud.Scale().SetVector(c.scale, c.scale, 1);
  buffer.RenderDPI = c.dpi;
  const TPixelBox box = LitBox(Render());
  EXPECT_EQ(box.left, c.expected.left);
  EXPECT_EQ(box.top, c.expected.top);
  EXPECT_EQ(box.right, c.expected.right);
  EXPECT_EQ(box.bottom, c.expected.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PresentsSpan,
    ::testing::Values(
        // The caption's place, 70 pixels above the bottom: x 384 to 639, y 684 to 711.
        SpanCase{"Caption", 512, 698, 0, 1, 96, {384, 684, 638, 710}},
        // Elsewhere the quads move with their anchor.
        SpanCase{"CaptionMoved", 500, 100, 0, 1, 96, {372, 86, 626, 112}},
        // Turned counter-clockwise a quarter about its anchor, it stands on end.
        SpanCase{"Rotated90", 512, 384, 90, 1, 96, {498, 257, 524, 511}},
        SpanCase{"DoubleScale", 512, 384, 0, 2, 96, {256, 356, 765, 409}},
        // Twice the DPI doubles the anchor and the scale.
        SpanCase{"DoubleDPI", 256, 349, 0, 1, 192, {256, 670, 765, 723}}),
    [](const auto& param) { return std::string(param.param.name); });

// With the program's own glyph sheet the chrome letters of "presents" ink only inside their
// quads (x 384 to 639, y 684 to 711), exactly where the sheet's cells have ink.
TEST_F(HUDRender, PresentsInTheProgramSheetInksWhereItsCellsDo) {
  const auto sheet = std::make_shared<platform::TPicture>(platform::LoadPicture("glyphs"));
  ConfigureProgramFont(font, sheet);
  text::TGLHUDText& hud = AddText("presents", 512, 698);
  hud.SetAlignment(text::taCenter);
  hud.SetLayout(text::tlCenter);
  const TPixelBox lit = LitBox(Render());

  // The ink of each letter's cell, placed where its quad puts it.
  TPixelBox ink;
  const std::uint8_t* key = sheet->Pixels.data();
  const std::string word = "PRESENTS";
  for (std::size_t i = 0; i < word.size(); ++i) {
    const int glyph = word[i] - ' ';
    const int cellX = glyph % kCellsPerRow * (kCellWidth + 1);
    const int cellY = glyph / kCellsPerRow * (kCellHeight + 1);
    for (int y = 0; y < kCellHeight; ++y) {
      for (int x = 0; x < kCellWidth; ++x) {
        const std::uint8_t* p =
            &sheet->Pixels[(static_cast<std::size_t>(cellY + y) * sheet->Width + cellX + x) * 4];
        if (p[0] == key[0] && p[1] == key[1] && p[2] == key[2]) continue;
        const int screenX = 384 + 32 * static_cast<int>(i) + x, screenY = 684 + y;
        ink.left = std::min(ink.left, screenX);
        ink.right = std::max(ink.right, screenX);
        ink.top = std::min(ink.top, screenY);
        ink.bottom = std::max(ink.bottom, screenY);
      }
    }
  }
  ASSERT_GE(ink.right, 0) << "the sheet has no ink for PRESENTS";
  EXPECT_GE(lit.left, 384);
  EXPECT_GE(lit.top, 684);
  EXPECT_LE(lit.right, 638);
  EXPECT_LE(lit.bottom, 710);
  // Linear filtering may bleed a faint edge into the neighbouring pixel, no further.
  EXPECT_NEAR(lit.left, ink.left, 1);
  EXPECT_NEAR(lit.top, ink.top, 1);
  EXPECT_NEAR(lit.right, ink.right, 1);
  EXPECT_NEAR(lit.bottom, ink.bottom, 1);
}

TEST_F(HUDRender, InformationLineHangsFromTheTopLeftCorner) {
  AddText("INFO", 0, 0);
  const std::vector<std::uint8_t> pixels = Render();
  const TPixelBox box = LitBox(pixels);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 4 * 32 - 2);
  EXPECT_EQ(box.bottom, 26);
  // Drawn in the colours of the cells of 'I', 'N', 'F', 'O'.
  EXPECT_NEAR(Pixel(pixels, 15, 13)[1], CellGreen('I' - ' '), 2);
  EXPECT_NEAR(Pixel(pixels, 32 + 15, 13)[1], CellGreen('N' - ' '), 2);
}

TEST_F(HUDRender, ModulateColorTintsAndFades) {
  text::TGLHUDText& hud = AddText("A", 100, 100);
  hud.ModulateColor().SetColor(0.0f, 1.0f, 1.0f, 1.0f);
  std::vector<std::uint8_t> pixels = Render();
  EXPECT_EQ(Pixel(pixels, 115, 113)[0], 0);
  EXPECT_NEAR(Pixel(pixels, 115, 113)[1], CellGreen('A' - ' '), 2);
  hud.ModulateColor().SetColor(1.0f, 1.0f, 1.0f, 0.0f);
  pixels = Render();
  EXPECT_EQ(LitBox(pixels).right, -1) << "a fully faded text left pixels";
}

TEST_F(HUDRender, NoFontOrNoTextDrawsNothingOfItsOwn) {
  text::TGLHUDText& hud = AddText("", 100, 100);
  EXPECT_EQ(LitBox(Render()).right, -1);
  hud.SetText("A");
  hud.SetBitmapFont(nullptr);
  EXPECT_EQ(LitBox(Render()).right, -1);
  EXPECT_EQ(font.UserCount(), 0);
}

TEST_F(HUDRender, TextureIsRebuiltAfterTheContextIsLost) {
  AddText("A", 100, 100);
  const TPixelBox before = LitBox(Render());
  ASSERT_GE(before.right, 0);
  context.reset();
  context.emplace(kWidth, kHeight);
  const TPixelBox after = LitBox(Render());
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.right, before.right);
  EXPECT_EQ(after.bottom, before.bottom);
}

// The filters live in the texture: changing one after the first draw must upload it again.
TEST_F(HUDRender, FilterChangesReachTheTextureOnTheNextDraw) {
  platform::TGLStateCache states;
  platform::TRenderContextInfo rci;
  rci.viewPortWidth = kWidth;
  rci.viewPortHeight = kHeight;
  rci.GLStates = &states;
  // The font leaves its texture bound in GL (it only makes the cache forget it).
  const auto draw = [&] {
    font.DrawTextBlock(rci, "A", text::taLeftJustify, text::tlTop, 1, 1, 1, 1);
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    EXPECT_NE(texture, 0);
  };
  const auto parameter = [](GLenum name) {
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
  };
  draw();
  EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
  EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
  EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
  font.SetMagFilter(platform::maNearest);
  font.SetMinFilter(platform::miLinearMipmapLinear);
  draw();
  EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
  EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
  // A mipmap filter gets its smaller levels: 512 x 256 halves to 256 x 128.
  GLint levelWidth = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levelWidth);
  EXPECT_EQ(levelWidth, 256);
  GLint baseWidth = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &baseWidth);
  EXPECT_EQ(baseWidth, 512);
}

TEST_F(HUDRender, FontChangesAskTheSceneToDrawAgain) {
  AddText("A", 0, 0);
  int changes = 0;
  world.AddChangeListener(this, [&] { ++changes; });
  font.SetHSpace(2);
  EXPECT_EQ(changes, 1);
  world.RemoveChangeListener(this);
}

TEST_F(HUDRender, SettingTheSameTextStillAsksForARepaint) {
  text::TGLHUDText& hud = AddText("A", 0, 0);
  int changes = 0;
  world.AddChangeListener(this, [&] { ++changes; });
  hud.SetText("A");
  hud.SetRotation(hud.Rotation());
  EXPECT_EQ(changes, 2);
  world.RemoveChangeListener(this);
}

TEST_F(HUDRender, TextDropsAFontThatGoesAway) {
  auto doomed = std::make_unique<text::TGLBitmapFont>();
  text::TGLHUDText& hud = AddText("A", 0, 0);
  hud.SetBitmapFont(doomed.get());
  EXPECT_EQ(doomed->UserCount(), 1);
  EXPECT_EQ(font.UserCount(), 0) << "the old font still counts the text as a user";
  doomed.reset();
  EXPECT_EQ(hud.BitmapFont(), nullptr);
}

TEST_F(HUDRender, DestroyedTextDetachesFromItsFont) {
  text::TGLHUDText& hud = AddText("A", 0, 0);
  EXPECT_EQ(font.UserCount(), 1);
  world.Objects().Remove(&hud);
  EXPECT_EQ(font.UserCount(), 0);
}

// A 4 x 2 picture: left half red, right half blue; top row bright, bottom row dark.
std::shared_ptr<const platform::TPicture> HalvesPicture() {
  auto p = std::make_shared<platform::TPicture>();
  p->Width = 4;
  p->Height = 2;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      const std::uint8_t level = y == 0 ? 255 : 128;
      p->Pixels.insert(p->Pixels.end(),
                       {x < 2 ? level : std::uint8_t(0), 0, x < 2 ? std::uint8_t(0) : level, 255});
    }
  }
  return p;
}

class HUDSpriteRender : public HUDRender {
 protected:
  text::TGLHUDSprite& AddScreenSprite() {
    auto& sprite = world.Objects().AddNewChild<text::TGLHUDSprite>();
    platform::TGLMaterial& m = sprite.Material();
    m.SetMaterialOptions(platform::moNoLighting);
    m.Texture().SetImage(HalvesPicture());
    m.Texture().SetMinFilter(platform::miNearest);
    m.Texture().SetMagFilter(platform::maNearest);
    m.Texture().SetTextureMode(platform::tmReplace);
    m.Texture().SetDisabled(false);
    sprite.SetSize(kWidth, kHeight);
    sprite.Position().SetPoint(kWidth / 2.0f, kHeight / 2.0f, 0);
    return sprite;
  }
  // Red or blue, bright (top row of the picture) or dark.
  static std::string Sample(const std::uint8_t* p) {
    const bool red = p[0] > p[2];
    return std::string(red ? "red" : "blue") + ((red ? p[0] : p[2]) > 200 ? "-top" : "-bottom");
  }
};

TEST_F(HUDSpriteRender, CoversTheViewportUpright) {
  text::TGLHUDSprite& sprite = AddScreenSprite();
  EXPECT_EQ(sprite.XTiles(), 1);
  const std::vector<std::uint8_t> pixels = Render();
  EXPECT_EQ(Sample(Pixel(pixels, 0, 0)), "red-top");
  EXPECT_EQ(Sample(Pixel(pixels, kWidth - 1, 0)), "blue-top");
  EXPECT_EQ(Sample(Pixel(pixels, 0, kHeight - 1)), "red-bottom");
  EXPECT_EQ(Sample(Pixel(pixels, kWidth - 1, kHeight - 1)), "blue-bottom");
}

TEST_F(HUDSpriteRender, TilesRepeatThePicture) {
  text::TGLHUDSprite& sprite = AddScreenSprite();
  sprite.SetXTiles(2);
  const std::vector<std::uint8_t> pixels = Render();
  const char* expected[] = {"red-top", "blue-top", "red-top", "blue-top"};
  for (int quarter = 0; quarter < 4; ++quarter) {
    EXPECT_EQ(Sample(Pixel(pixels, quarter * 256 + 128, 100)), expected[quarter]) << quarter;
  }
}

TEST_F(HUDSpriteRender, SizeAndPositionFollowTheDPI) {
  text::TGLHUDSprite& sprite = AddScreenSprite();
  sprite.SetSize(100, 50);
  sprite.Position().SetPoint(200, 100, 0);
  buffer.RenderDPI = 192;
  const TPixelBox box = LitBox(Render());
  EXPECT_EQ(box.left, 300);
  EXPECT_EQ(box.right, 499);
  EXPECT_EQ(box.top, 150);
  EXPECT_EQ(box.bottom, 249);
}

// AlphaChannel fades an untextured red sprite over black, whether the material switches
// lighting off (the current colour's alpha) or lights it (the front diffuse alpha).
TEST_F(HUDRender, SpriteAlphaChannelFadesLitAndUnlitMaterials) {
  struct Case {
    bool lit;
    float alpha;
    int red;
  };
  for (const Case c : {Case{false, 0.5f, 128}, Case{true, 0.5f, 128}, Case{false, 1.0f, 255},
                       Case{true, 1.0f, 255}}) {
    platform::TGLWorld scene;
    auto& sprite = scene.Objects().AddNewChild<text::TGLHUDSprite>();
    platform::TGLMaterial& m = sprite.Material();
    m.SetMaterialOptions(c.lit ? 0u : unsigned{platform::moNoLighting});
    m.SetBlendingMode(platform::bmTransparency);
    m.FrontProperties().Diffuse().SetColor(1.0f, 0.0f, 0.0f, 1.0f);
    m.FrontProperties().Ambient().SetColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Lit, red comes from the emission alone, so no light can tint the other channels.
    m.FrontProperties().Emission().SetColor(1.0f, 0.0f, 0.0f, 1.0f);
    sprite.SetAlphaChannel(c.alpha);
    sprite.SetSize(100, 100);
    sprite.Position().SetPoint(500, 400, 0);
    buffer.Render(scene, camera, kWidth, kHeight);
    const std::vector<std::uint8_t> pixels = context->ReadPixels();
    const std::uint8_t* p = Pixel(pixels, 500, 400);
    EXPECT_NEAR(p[0], c.red, 2) << (c.lit ? "lit" : "unlit") << " alpha " << c.alpha;
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
    EXPECT_EQ(LitBox(pixels).left, 450);
    EXPECT_EQ(LitBox(pixels).right, 549);
  }
}

TEST_F(HUDSpriteRender, PassWithoutColourDrawsNothing) {
  text::TGLHUDSprite& sprite = AddScreenSprite();
  auto& child = sprite.AddNewChild<text::TGLHUDText>();
  child.SetBitmapFont(&font);
  child.SetText("A");
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  platform::TGLStateCache states;
  platform::TRenderContextInfo rci;
  rci.viewPortWidth = kWidth;
  rci.viewPortHeight = kHeight;
  rci.GLStates = &states;
  rci.ignoreColor = true;
  glViewport(0, 0, kWidth, kHeight);
  sprite.Render(rci);
  EXPECT_EQ(LitBox(context->ReadPixels()).right, -1);
  // The same call with colour draws the sprite and its child.
  rci.ignoreColor = false;
  sprite.Render(rci);
  EXPECT_EQ(LitBox(context->ReadPixels()).right, kWidth - 1);
}

}  // namespace
}  // namespace texttest
