#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/camera.h"
#include "platform/offscreen_context.h"
#include "platform/reduced_additive_pass.h"
#include "platform/scene_buffer.h"
#include "platform/sprite.h"
#include "platform/texture.h"
#include "platform/world.h"
#include "sprite_test_helpers.h"
#include "support/image_compare.h"

namespace {

using platform::TPicture;

// A soft white glow, bright in the middle and clear at the rim, as intensity.
std::shared_ptr<TPicture> Glow(int size) {
  return platformtest::SquarePicture(size, [size](int x, int y, std::uint8_t* p) {
    const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
    const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
    const float fall = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
    p[0] = p[1] = p[2] = p[3] = static_cast<std::uint8_t>(std::lround(255.0f * fall));
  });
}

// Draws its children through a reduced pass, as a particle pool does, and keeps its plan.
class TPassGroup : public platform::TGLImmaterialSceneObject {
 public:
  INTRO_SCENE_CLASS(TPassGroup)
  explicit TPassGroup(int divisor = 2) : pass_(divisor) {}
  void DoRender(platform::TRenderContextInfo& rci, bool, bool) override {
    plan = pass_.RenderChildren(*this, 0, Count() - 1, rci);
  }
  platform::TReducedPassPlan plan;

 private:
  platform::TReducedAdditivePass pass_;
};

// A sprite class of the user's own: its drawing could be anything.
class TOwnSprite : public platform::TGLSprite {
 public:
  INTRO_SCENE_CLASS(TOwnSprite)
  using TGLSprite::TGLSprite;
};

class ReducedAdditivePass : public ::testing::Test {
 public:  // the cases' changes reach in
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  ReducedAdditivePass() {
    camera.Position().SetPoint(0, 0, 10);
    camera.SetTargetObject(&scene.Objects());
    // Something already on screen for the sprites to add to.
    buffer.BackgroundColor.SetColor(0.3f, 0.1f, 0.5f, 1.0f);
    buffer.SetDepthTest(false);
  }

  platform::TGLSprite& AddSprite(platform::TGLBaseSceneObject& parent,
                                 std::unique_ptr<platform::TGLSprite> sprite, float x, float y,
                                 float size) {
    auto& s = static_cast<platform::TGLSprite&>(parent.AddChild(std::move(sprite)));
    s.Position().SetPoint(x, y, 0);
    s.SetSize(size, size * 0.8f);
    platform::TGLMaterial& m = s.Material();
    m.SetBlendingMode(platform::bmAdditive);
    m.FrontProperties().Ambient().SetColor(0, 0, 0, 1);
    m.FrontProperties().Diffuse().SetColor(0, 0, 0, 1.0f);
    m.FrontProperties().Emission().SetColor(0.5f + 0.1f * x, 1.0f, 0.6f - 0.1f * y, 1.0f);
    m.Texture().SetImage(glow);
    m.Texture().SetTextureFormat(platform::tfIntensity);
    m.Texture().SetTextureMode(platform::tmModulate);
    m.Texture().SetDisabled(false);
    return s;
  }

  // A fountain's worth of overlapping glows, bright enough to saturate where they pile up,
  // one of them turned and one reaching out of the view.
  TPassGroup& Fountain(int divisor, float size, float spread = 1.0f) {
    auto& group = scene.Objects().AddNewChild<TPassGroup>(divisor);
    for (int i = 0; i < 12; ++i) {
      const float x = spread * (-2.0f + 0.35f * static_cast<float>(i));
      const float y = spread * 0.8f * std::sin(static_cast<float>(i));
      AddSprite(group, std::make_unique<platform::TGLSprite>(), x, y, size);
    }
    group.Children(3)->Position().SetX(5.0f * spread);
    static_cast<platform::TGLSprite*>(group.Children(5))->SetRotation(30.0f);
    return group;
  }

  std::vector<std::uint8_t> Draw() {
    buffer.Render(scene, camera, kWidth, kHeight);
    return context.ReadPixels();
  }

  platform::TGLOffscreenContext context{kWidth, kHeight};
  platform::TGLViewerBuffer buffer;
  platform::TGLWorld scene;
  platform::TGLCamera& camera = scene.Objects().AddNewChild<platform::TGLCamera>();
  std::shared_ptr<TPicture> glow = Glow(64);
};

// Taken only for plain additive sprites with nothing that sees the order of drawing, and
// only when they cover more than the view; otherwise every pixel is the in-place one.
TEST_F(ReducedAdditivePass, TakenOnlyWhereTheSumCannotDependOnOrderAndItPays) {
  struct TCase {
    const char* name;
    float size;
    std::function<void(ReducedAdditivePass&, TPassGroup&)> change;
    platform::TReducedPassChoice choice;
  };
  const auto nothing = [](ReducedAdditivePass&, TPassGroup&) {};
  const TCase cases[] = {
      {"large additive sprites", 4.0f, nothing, platform::rcReduced},
      {"full resolution asked for", 4.0f,
       [](ReducedAdditivePass& t, TPassGroup&) { t.buffer.ReducedAdditivePasses = false; },
       platform::rcSwitchedOff},
      {"depth test on", 4.0f,
       [](ReducedAdditivePass& t, TPassGroup&) { t.buffer.SetDepthTest(true); },
       platform::rcDepthOrMask},
      {"one blends by transparency", 4.0f,
       [](ReducedAdditivePass&, TPassGroup& g) {
         static_cast<platform::TGLSprite*>(g.Children(4))
             ->Material()
             .SetBlendingMode(platform::bmTransparency);
       },
       platform::rcNotAdditive},
      {"a hidden one blends by transparency", 4.0f,
       [](ReducedAdditivePass&, TPassGroup& g) {
         auto* s = static_cast<platform::TGLSprite*>(g.Children(4));
         s->Material().SetBlendingMode(platform::bmTransparency);
         s->SetVisible(false);
       },
       platform::rcReduced},
      {"one has a child", 4.0f,
       [](ReducedAdditivePass& t, TPassGroup& g) {
         t.AddSprite(*g.Children(2), std::make_unique<platform::TGLSprite>(), 0, 0, 1.0f);
       },
       platform::rcNotAdditive},
      {"one is of a derived class", 4.0f,
       [](ReducedAdditivePass& t, TPassGroup& g) {
         t.AddSprite(g, std::make_unique<TOwnSprite>(), 0, 0, 3.0f);
       },
       platform::rcNotAdditive},
      {"small sprites", 0.8f, nothing, platform::rcTooSmall},
  };
  for (const TCase& c : cases) {
    buffer.ReducedAdditivePasses = true;
    buffer.SetDepthTest(false);
    while (scene.Objects().Count() > 1) {
      scene.Objects().Remove(scene.Objects().Children(1)).reset();
    }
    TPassGroup& group = Fountain(2, c.size);
    c.change(*this, group);
    const auto drawn = Draw();
    const platform::TReducedPassPlan plan = group.plan;
    EXPECT_EQ(plan.choice, c.choice) << c.name;
    const bool reduced = buffer.ReducedAdditivePasses;
    buffer.ReducedAdditivePasses = false;
    const auto inPlace = Draw();
    buffer.ReducedAdditivePasses = reduced;
    const testsupport::ImageDifference d = testsupport::CompareRGBA(drawn, inPlace);
    if (c.choice == platform::rcReduced) {
      EXPECT_GT(plan.area, platform::TReducedAdditivePass::kScreensThatPay * kWidth * kHeight)
          << c.name;
      EXPECT_LE(d.maxDifference, 8) << c.name;
      EXPECT_LE(d.meanDifference, 0.5) << c.name;
    } else {
      EXPECT_EQ(d.maxDifference, 0) << c.name;
    }
  }
}

// At the full size the same composite is the in-place picture: sprites added onto a clear
// target and the target added onto the frame is the same saturating sum, and the rectangle
// added back holds every sprite, the turned one and the one leaving the view included.
TEST_F(ReducedAdditivePass, AtFullSizeTheCompositeIsTheInPlacePicture) {
  TPassGroup& group = Fountain(1, 4.0f);
  const auto composite = Draw();
  ASSERT_EQ(group.plan.choice, platform::rcReduced);
  buffer.ReducedAdditivePasses = false;
  const auto inPlace = Draw();
  const testsupport::ImageDifference d = testsupport::CompareRGBA(composite, inPlace);
  EXPECT_LE(d.maxDifference, 1);
  long saturated = 0, lit = 0;
  for (std::size_t i = 0; i < inPlace.size(); i += 4) {
    saturated += inPlace[i + 1] == 255;
    lit += inPlace[i + 1] > 40;
  }
  EXPECT_GT(saturated, 100) << "the glows must pile up past white somewhere";
  EXPECT_GT(lit, kWidth * kHeight / 4) << "the glows must cover much of the view";
}

// The rectangle added back ends where the sprites do: pixels far from every sprite keep the
// frame below exactly.
TEST_F(ReducedAdditivePass, AddsBackOnlyOverTheSpritesBoundingRectangle) {
  TPassGroup& group = Fountain(2, 2.5f, 0.4f);  // all within the view
  const auto drawn = Draw();
  const platform::TReducedPassPlan p = group.plan;
  ASSERT_EQ(p.choice, platform::rcReduced);
  buffer.ReducedAdditivePasses = false;
  const auto inPlace = Draw();
  EXPECT_GT(p.left, 0);
  EXPECT_GT(p.bottom, 0);
  EXPECT_LT(p.right, kWidth);
  EXPECT_LT(p.top, kHeight);
  long outside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (x >= p.left && x < p.right && y >= p.bottom && y < p.top) continue;
      ++outside;
      const std::size_t at = (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 4;
      for (int channel = 0; channel < 4; ++channel) {
        ASSERT_EQ(drawn[at + channel], inPlace[at + channel]) << x << "," << y;
      }
    }
  }
  EXPECT_GT(outside, kWidth * kHeight / 4);
}

}  // namespace
