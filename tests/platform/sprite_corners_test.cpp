#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/camera.h"
#include "platform/offscreen_context.h"
#include "platform/scene_buffer.h"
#include "platform/sprite.h"
#include "platform/texel_reach.h"
#include "platform/texture.h"
#include "platform/world.h"
#include "sprite_test_helpers.h"
#include "support/image_compare.h"

namespace {

using platform::TPicture;

// A white disc of the given radius in texels, centred, on black; alpha as given.
std::shared_ptr<TPicture> Disc(int size, float radius, std::uint8_t alpha = 255) {
  return platformtest::SquarePicture(size, [&](int x, int y, std::uint8_t* p) {
    const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(size) / 2.0f;
    const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(size) / 2.0f;
    const bool ink = std::hypot(dx, dy) < radius;
    p[0] = p[1] = p[2] = ink ? 255 : 0;
    p[3] = ink ? 255 : alpha;
  });
}

// Every footprint's strength found the long way: the largest colour and alpha of its
// 2 x 2 texels, wrapping round the edges.
int FootprintStrength(const std::vector<std::uint8_t>& colour,
                      const std::vector<std::uint8_t>& alpha, int size,
                      platform::TTexelStrength kind, int x, int y) {
  int c = 0, a = 0;
  for (const int dy : {0, 1}) {
    for (const int dx : {0, 1}) {
      const std::size_t i = static_cast<std::size_t>((y + dy) % size) * size +
                            static_cast<std::size_t>((x + dx) % size);
      c = std::max<int>(c, colour[i]);
      a = std::max<int>(a, alpha[i]);
    }
  }
  return kind == platform::tsColour ? c : kind == platform::tsAlpha ? a : std::max(c, a);
}

// The table answers, for every row, level and strength, the first and last footprint
// stronger than the level, as a walk over every footprint does; ink on an edge reaches the
// footprint that wraps to the other side.
TEST(TexelReach, AnswersTheFirstAndLastFootprintAboveEachLevel) {
  constexpr int kSide = 16;
  std::vector<std::uint8_t> colour(kSide * kSide, 0), alpha(kSide * kSide, 0);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const double r = std::hypot(x + 0.5 - 6.0, y + 0.5 - 9.0);
      const std::size_t i = static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x);
      colour[i] = static_cast<std::uint8_t>(r < 5.0 ? 250 - 40 * static_cast<int>(r) : 0);
      alpha[i] = static_cast<std::uint8_t>(r < 3.0 ? 255 : r < 6.0 ? 7 : 0);
    }
  }
  colour[static_cast<std::size_t>(3) * kSide] = 90;  // on the left edge, row 3
  platform::TTexelReach reach;
  reach.Build(colour, alpha, kSide, kSide);
  EXPECT_EQ(reach.MaxColour(), 250);
  EXPECT_EQ(reach.MaxAlpha(), 255);
  int checked = 0;
  for (const platform::TTexelStrength kind :
       {platform::tsColour, platform::tsAlpha, platform::tsBoth}) {
    for (int row = 0; row < kSide; ++row) {
      for (const int level : {0, 6, 7, 89, 90, 170, 249, 250, 255}) {
        int first = kSide, last = -1;
        for (int x = 0; x < kSide; ++x) {
          if (FootprintStrength(colour, alpha, kSide, kind, x, row) <= level) continue;
          first = std::min(first, x);
          last = x;
        }
        EXPECT_EQ(reach.First(kind, row, level), first)
            << kind << ", row " << row << ", level " << level;
        EXPECT_EQ(reach.Last(kind, row, level), last)
            << kind << ", row " << row << ", level " << level;
        ++checked;
      }
    }
  }
  // The edge texel at row 3 lies in footprints (15, 2), (15, 3), (0, 2) and (0, 3).
  EXPECT_EQ(reach.Last(platform::tsColour, 3, 89), kSide - 1);
  EXPECT_EQ(reach.First(platform::tsColour, 2, 89), 0);
  EXPECT_GT(checked, 0);
}

// The plain quad every sprite drew before its corners were cut: the picture to match.
class WholeQuadSprite : public platform::TGLSprite {
 public:
  INTRO_SCENE_CLASS(WholeQuadSprite)
  using TGLSprite::TGLSprite;
  void BuildList(platform::TRenderContextInfo&) override {
    platformtest::FaceTheViewer(*this);
    platformtest::PlainQuad(*this);
    glPopMatrix();
  }
};

class SpriteCorners : public ::testing::Test {
 protected:
  static constexpr int kSize = 160;

  // Draws a lit, additive glow sprite the way the fountains do; answers the pixels and
  // how many fragments were shaded.
  template <class Sprite>
  std::vector<std::uint8_t> Draw(float size, float rotation, bool mirror, GLuint& shaded) {
    platform::TGLWorld scene;
    platform::TGLCamera& view = scene.Objects().AddNewChild<platform::TGLCamera>();
    view.Position().SetPoint(0, 0, 10);
    view.SetTargetObject(&scene.Objects());
    auto& sprite = scene.Objects().AddNewChild<Sprite>();
    sprite.SetSize(size, size * 0.75f);
    sprite.SetRotation(rotation);
    sprite.SetMirrorU(mirror);
    platform::TGLMaterial& m = sprite.Material();
    m.SetBlendingMode(platform::bmAdditive);
    m.FrontProperties().Emission().SetColor(1.0f, 0.6f, 0.2f, 1.0f);
    m.FrontProperties().Ambient().SetColor(0, 0, 0, 1);
    m.FrontProperties().Diffuse().SetColor(0, 0, 0, 1);
    m.Texture().SetImage(Disc(32, 12.0f));
    m.Texture().SetTextureFormat(platform::tfIntensity);
    m.Texture().SetTextureMode(platform::tmModulate);
    m.Texture().SetDisabled(false);
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query);
    buffer.Render(scene, view, kSize, kSize);
    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &shaded);
    glDeleteQueries(1, &query);
    return context.ReadPixels();
  }

  platform::TGLOffscreenContext context{kSize, kSize};
  platform::TGLViewerBuffer buffer;
};

// A sprite larger on screen than its image is drawn only in bands round the texels that can
// show, as the same quad each time, and the picture stays that of the whole quad to the
// byte; a smaller one, sampled from coarser mipmaps that spread the ink, keeps its one
// quad, and so does a turned one, whose texture is no longer square to the screen.
TEST_F(SpriteCorners, CutOnlyWhereTheTextureIsClearAndThePictureStaysTheSame) {
  struct TCase {
    const char* name;
    float size;
    float rotation;
    bool mirror;
    bool inBands;
  };
  const TCase cases[] = {
      {"large", 5.0f, 0.0f, false, true},
      {"large, mirrored", 5.0f, 0.0f, true, true},
      {"large, turned", 5.0f, 30.0f, false, false},
      {"smaller than its image", 0.5f, 0.0f, false, false},
  };
  for (const TCase& c : cases) {
    GLuint cutShaded = 0, wholeShaded = 0;
    const auto cut = Draw<platform::TGLSprite>(c.size, c.rotation, c.mirror, cutShaded);
    const auto whole = Draw<WholeQuadSprite>(c.size, c.rotation, c.mirror, wholeShaded);
    if (c.inBands) {
      EXPECT_LT(cutShaded, wholeShaded) << c.name;
    } else {
      EXPECT_EQ(cutShaded, wholeShaded) << c.name;
    }
    const testsupport::ImageDifference d = testsupport::CompareRGBA(cut, whole);
    EXPECT_FALSE(d.sizeMismatch) << c.name;
    EXPECT_EQ(d.maxDifference, 0) << c.name;
    long lit = 0;
    for (std::size_t i = 0; i < whole.size(); i += 4) lit += whole[i] > 0;
    EXPECT_GT(lit, 20) << c.name << ": the glow must show for the comparison to mean anything";
  }
}

}  // namespace
