// The blur at work: when it renders offscreen, what it renders and through which camera, how
// its texture grows by feedback, and where the square of its latest image lands on screen.

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "effects/blur.h"
#include "platform/camera.h"
#include "platform/dummy_cube.h"
#include "platform/gl.h"
#include "platform/offscreen_context.h"
#include "platform/scene_buffer.h"
#include "platform/sprite.h"
#include "platform/state_cache.h"
#include "platform/world.h"

namespace {

using effects::TGLBlur;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// The intro's focal length at start-up.
constexpr float kFocalLength = 146.43f;

// Takes note of every offscreen render it is drawn in; draws nothing.
class TOffscreenProbe : public platform::TGLImmaterialSceneObject {
 public:
  INTRO_SCENE_CLASS(TOffscreenProbe)
  void DoRender(platform::TRenderContextInfo& rci, bool, bool) override {
    if (rci.buffer == mainBuffer) return;
    focalLengths.push_back(rci.camera->FocalLength());
    viewports.push_back({rci.viewPortWidth, rci.viewPortHeight});
  }
  const platform::TGLViewerBuffer* mainBuffer = nullptr;
  std::vector<float> focalLengths;
  std::vector<std::pair<int, int>> viewports;
};

struct TBox {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // inclusive; y as stored
  bool Empty() const { return right < 0; }
};

// The box of the pixels whose red is above `threshold`.
TBox LitBox(const std::vector<std::uint8_t>& rgba, int width, int height, int threshold) {
  TBox box;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (rgba[(static_cast<std::size_t>(y) * width + x) * 4] <= threshold) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

// The texture's level 0, bottom row first as GL keeps it.
std::vector<std::uint8_t> ReadTexture(platform::TGLTexture& texture) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(texture.ImageWidth()) *
                                   texture.ImageHeight() * 4);
  glBindTexture(GL_TEXTURE_2D, texture.Handle());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// A holder with the blur as its first child, a white square and a probe after it, seen by a
// camera 10 units away with the intro's focal length.
class BlurScene : public ::testing::Test {
 protected:
  BlurScene() {
    camera.Position().SetPoint(0, 0, 10);
    camera.SetTargetObject(&world.Objects());
    camera.SetFocalLength(kFocalLength);
    platform::TGLMaterial& m = square.Material();
    m.SetMaterialOptions(platform::moNoLighting);
    m.FrontProperties().Diffuse().SetColor(1, 1, 1, 1);
    square.SetSize(1, 1);
    probe.mainBuffer = &buffer;
  }

  void RenderMain() { buffer.Render(world, camera, kWidth, kHeight); }

  // The lit box of the square drawn off-centre with the blur hidden, then that of the blur's
  // image of it drawn alone, after `place` has put the blur where a case wants it.
  std::pair<TBox, TBox> SquareThenItsImage(const std::function<void()>& place) {
    square.Position().SetPoint(2.0f, 1.5f, 0);
    blur.SetVisible(false);
    RenderMain();
    const TBox drawn = LitBox(context->ReadPixels(), kWidth, kHeight, 128);
    EXPECT_FALSE(drawn.Empty());
    blur.UpdateBlurTexture(holder);
    square.SetVisible(false);
    place();
    blur.SetVisible(true);
    RenderMain();
    return {drawn, LitBox(context->ReadPixels(), kWidth, kHeight, 128)};
  }

  // One texel of the 256-pixel image covers four screen pixels.
  static void ExpectWithinATexel(const TBox& shown, const TBox& drawn) {
    EXPECT_NEAR(shown.left, drawn.left, 4);
    EXPECT_NEAR(shown.right, drawn.right, 4);
    EXPECT_NEAR(shown.top, drawn.top, 4);
    EXPECT_NEAR(shown.bottom, drawn.bottom, 4);
  }
  void Progress(double deltaTime, double newTime) { world.Progress({deltaTime, newTime}); }

  std::optional<platform::TGLOffscreenContext> context{std::in_place, kWidth, kHeight};
  platform::TGLWorld world;
  platform::TGLCamera& camera = world.Objects().AddNewChild<platform::TGLCamera>();
  platform::TGLDummyCube& holder = world.Objects().AddNewChild<platform::TGLDummyCube>();
  TGLBlur& blur = holder.AddNewChild<TGLBlur>();
  platform::TGLSprite& square = holder.AddNewChild<platform::TGLSprite>();
  TOffscreenProbe& probe = holder.AddNewChild<TOffscreenProbe>();
  platform::TGLViewerBuffer buffer;
};

TEST_F(BlurScene, RendersOffscreenOnlyWhenMoreThanItsPaceHasPassed) {
  const struct {
    const char* what;
    double tick, pace;
    std::vector<int> renderedTicks;  // of ticks 1 to 8
  } cases[] = {
      {"the intro's pace at 66 ticks a second", 0.015, 0.02, {2, 4, 6, 8}},
      {"exactly the pace is not enough", 0.25, 0.25, {2, 4, 6, 8}},
      {"half the pace", 0.125, 0.25, {3, 6}},
      {"slower than the pace", 0.5, 0.25, {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  RenderMain();
  blur.SetVisible(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TGLBlur& b = holder.AddNewChild<TGLBlur>();  // one that has never rendered
    b.BlurDeltaTime = c.pace;
    std::vector<int> rendered;
    for (int tick = 1; tick <= 8; ++tick) {
      const std::size_t before = probe.focalLengths.size();
      Progress(c.tick, tick * c.tick);
      if (probe.focalLengths.size() != before) rendered.push_back(tick);
    }
    EXPECT_EQ(rendered, c.renderedTicks);
    holder.Remove(&b);
  }
}

TEST_F(BlurScene, RendersNothingWhileHiddenAndAtOnceWhenShownAgain) {
  RenderMain();
  blur.SetVisible(false);
  for (int tick = 1; tick <= 100; ++tick) Progress(0.02, tick * 0.02);
  EXPECT_TRUE(probe.focalLengths.empty());
  blur.SetVisible(true);
  Progress(0.02, 2.02);
  EXPECT_EQ(probe.focalLengths.size(), 1u);
}

TEST_F(BlurScene, WaitsForTheSceneToBeDrawnOnce) {
  Progress(1.0, 1.0);
  EXPECT_TRUE(probe.focalLengths.empty()) << "rendered without a camera to look through";
  RenderMain();
  Progress(1.0, 2.0);
  EXPECT_EQ(probe.focalLengths.size(), 1u);
}

TEST(Blur, WithoutAParentHasNothingToRender) {
  TGLBlur blur;
  blur.DoProgress({1.0, 1.0});
  EXPECT_EQ(blur.OffscreenViewer().Camera, nullptr);
}

TEST_F(BlurScene, LooksThroughTheMainCameraFittedToItsSquareImage) {
  buffer.BackgroundColor.SetColor(0.2f, 0.4f, 0.6f, 1.0f);
  RenderMain();
  blur.SetRenderWidth(128);
  int notices = 0;
  world.AddChangeListener(this, [&] { ++notices; });
  blur.UpdateBlurTexture(holder);
  world.RemoveChangeListener(this);

  ASSERT_EQ(probe.focalLengths.size(), 1u);
  EXPECT_FLOAT_EQ(probe.focalLengths[0], kFocalLength * 128 / 1024);
  EXPECT_EQ(probe.viewports[0], std::make_pair(128, 256));
  EXPECT_EQ(blur.OffscreenViewer().Width(), 128);
  EXPECT_EQ(blur.OffscreenViewer().Height(), 256);
  EXPECT_EQ(camera.FocalLength(), kFocalLength);
  EXPECT_EQ(notices, 1) << "the camera's loan should end in exactly one change notice";

  // The image is the main view's background with the square in the middle.
  platform::TGLTexture& texture = blur.Material().Texture();
  ASSERT_EQ(texture.ImageWidth(), 128);
  const std::vector<std::uint8_t> image = ReadTexture(texture);
  EXPECT_NEAR(image[0], 51, 1);
  EXPECT_NEAR(image[1], 102, 1);
  EXPECT_NEAR(image[2], 153, 1);
  const std::uint8_t* centre = &image[(128 * 128 + 64) * 4];
  EXPECT_EQ(centre[0], 255);
}

TEST_F(BlurScene, ShowsItsImageWhereTheSceneWasDrawn) {
  const auto [drawn, shown] = SquareThenItsImage([] {});
  // Off-centre both ways, so a misplaced or distorted square cannot pass.
  ASSERT_GT(drawn.left, kWidth / 2);
  ASSERT_LT(drawn.bottom, kHeight / 2);
  ExpectWithinATexel(shown, drawn);
}

// Only Position.Z of the placement counts: the image lands where the scene was drawn wherever
// the blur is put and whatever its size.
TEST_F(BlurScene, CoversTheViewportWhereverItIsPlacedAndWhateverItsSize) {
  const auto [drawn, shown] = SquareThenItsImage([this] {
    blur.Position().SetPoint(300, -200, 0);
    blur.SetSize(10, 20);
  });
  ExpectWithinATexel(shown, drawn);
}

// Counts the times it is drawn.
class TDrawCounter : public platform::TGLImmaterialSceneObject {
 public:
  INTRO_SCENE_CLASS(TDrawCounter)
  void DoRender(platform::TRenderContextInfo&, bool, bool) override { ++draws; }
  int draws = 0;
};

// A pass that writes no colour draws neither the blur nor its children; any other pass draws
// the blur's children after its quad.
TEST(Blur, DrawsItselfAndItsChildrenOnlyInAPassThatWritesColour) {
  platform::TGLOffscreenContext context{64, 64};
  platform::TGLStateCache states;
  platform::TRenderContextInfo rci;
  rci.viewPortWidth = 64;
  rci.viewPortHeight = 64;
  rci.GLStates = &states;
  TGLBlur blur;
  blur.Material().SetBlendingMode(platform::bmOpaque);
  blur.Material().FrontProperties().Diffuse().SetColor(1, 1, 1, 1);
  TDrawCounter& child = blur.AddNewChild<TDrawCounter>();
  glClearColor(1, 1, 1, 1);

  for (bool ignoreColor : {true, false}) {
    SCOPED_TRACE(ignoreColor ? "no colour" : "colour");
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    child.draws = 0;
    rci.ignoreColor = ignoreColor;
    blur.Render(rci);
    const std::vector<std::uint8_t> pixels = context.ReadPixels();
    const std::uint8_t* corner = &pixels[0];
    // The blank texture is black and the blur opaque: it blacks out the white viewport.
    EXPECT_EQ(corner[0], ignoreColor ? 255 : 0);
    EXPECT_EQ(child.draws, ignoreColor ? 0 : 1);
  }
}

TEST_F(BlurScene, RebuildsItsImageAfterTheContextIsLost) {
  RenderMain();
  blur.UpdateBlurTexture(holder);
  context.reset();
  context.emplace(kWidth, kHeight);
  RenderMain();
  blur.UpdateBlurTexture(holder);
  square.SetVisible(false);
  RenderMain();
  const TBox shown = LitBox(context->ReadPixels(), kWidth, kHeight, 128);
  EXPECT_FALSE(shown.Empty()) << "the image did not survive the new context";
}

// Each margin moves only its own edge of the old image outward: the square's trail grows on
// that side alone, by the margin's share of the image compounded per render.
TEST_F(BlurScene, GrowsItsTrailOnTheSidesWithAMargin) {
  const struct {
    const char* what;
    float left, top, right, bottom;
  } cases[] = {
      {"no margins", 0, 0, 0, 0}, {"left", 0.02f, 0, 0, 0},   {"top", 0, 0.02f, 0, 0},
      {"right", 0, 0, 0.02f, 0},  {"bottom", 0, 0, 0, 0.02f},
  };
  constexpr int kRenders = 10;
  constexpr int kSide = 256;
  RenderMain();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Opaque feedback: the old image is redrawn at full strength, so only its place changes.
    TGLBlur& b = holder.AddNewChild<TGLBlur>();
    b.MoveUp();
    b.MoveUp();
    blur.SetVisible(false);
    b.Material().SetBlendingMode(platform::bmTransparency);
    b.Material().FrontProperties().Diffuse().SetColor(1, 1, 1, 1);
    b.BlurLeft = c.left;
    b.BlurTop = c.top;
    b.BlurRight = c.right;
    b.BlurBottom = c.bottom;
    b.UpdateBlurTexture(holder);
    const TBox fresh = LitBox(ReadTexture(b.Material().Texture()), kSide, kSide, 128);
    ASSERT_FALSE(fresh.Empty());
    for (int i = 0; i < kRenders; ++i) b.UpdateBlurTexture(holder);
    const TBox grown = LitBox(ReadTexture(b.Material().Texture()), kSide, kSide, 128);

    // Edges in pixels from the image's centre (rows run bottom to top); the enlarged quad
    // maps a point at distance d from the far, fixed edge to d * (1 + margin).
    const auto spread = [&](float edge, float fixedEdge, float margin) {
      return fixedEdge + (edge - fixedEdge) * std::pow(1.0f + margin, static_cast<float>(kRenders));
    };
    const float half = kSide / 2.0f;
    const float left = fresh.left - half, right = fresh.right + 1 - half;
    const float bottom = fresh.top - half, top = fresh.bottom + 1 - half;
    EXPECT_NEAR(grown.left - half, spread(left, half, c.left), 2.0f);
    EXPECT_NEAR(grown.right + 1 - half, spread(right, -half, c.right), 2.0f);
    EXPECT_NEAR(grown.top - half, spread(bottom, half, c.bottom), 2.0f);
    EXPECT_NEAR(grown.bottom + 1 - half, spread(top, -half, c.top), 2.0f);
    holder.Remove(&b);
  }
}

TEST(BlurQuad, IsASquareOverTheViewportEnlargedOnlyInsideItsOwnRender) {
  TGLBlur blur;
  blur.BlurLeft = 0.01f;
  blur.BlurTop = 0.02f;
  blur.BlurRight = 0.03f;
  blur.BlurBottom = 0.04f;
  const struct {
    const char* what;
    int width, height;
    float dpiFactor;
    bool enlarged;
    TGLBlur::TQuad expected;
  } cases[] = {
      // 128 pixels of the image fall off the top and the bottom of the screen.
      {"landscape", 1024, 768, 1, false, {-512, 512, 512, -512}},
      {"portrait", 768, 1024, 1, false, {-512, 512, 512, -512}},
      {"square", 256, 256, 1, false, {-128, 128, 128, -128}},
      // The stretch to a square is in plain pixels, whatever the DPI.
      {"twice the DPI", 1024, 768, 2, false, {-1024, 1024, 768 + 128, -768 - 128}},
      {"inside its own render",
       256,
       256,
       1,
       true,
       {-128 - 2.56f, 128 + 7.68f, 128 + 5.12f, -128 - 10.24f}},
      {"inside a landscape render",
       1024,
       768,
       1,
       true,
       {-512 - 10.24f, 512 + 30.72f, 512 + 20.48f, -512 - 40.96f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TGLBlur::TQuad q = blur.Quad(c.width, c.height, c.dpiFactor, c.enlarged);
    EXPECT_FLOAT_EQ(q.left, c.expected.left);
    EXPECT_FLOAT_EQ(q.right, c.expected.right);
    EXPECT_FLOAT_EQ(q.top, c.expected.top);
    EXPECT_FLOAT_EQ(q.bottom, c.expected.bottom);
  }
}

}  // namespace
