#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/camera.h"
#include "platform/offscreen_context.h"
#include "platform/scene_buffer.h"
#include "platform/sprite.h"
#include "platform/texture.h"
#include "platform/world.h"
#include "support/image_compare.h"

namespace {

using platform::TPicture;

// A white disc of the given radius in texels, centred, on black; alpha as given.
std::shared_ptr<TPicture> Disc(int size, float radius, std::uint8_t alpha = 255) {
  auto picture = std::make_shared<TPicture>();
  picture->Width = picture->Height = size;
  picture->BitsPerPixel = 32;
  picture->Pixels.assign(static_cast<std::size_t>(size) * size * 4, 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(size) / 2.0f;
      const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(size) / 2.0f;
      std::uint8_t* p = &picture->Pixels[(static_cast<std::size_t>(y) * size + x) * 4];
      const bool ink = std::hypot(dx, dy) < radius;
      p[0] = p[1] = p[2] = ink ? 255 : 0;
      p[3] = ink ? 255 : alpha;
    }
  }
  return picture;
}

TEST(ClearCorners, ReachFollowsTheInkAndTheFormatsAlpha) {
  struct TCase {
    const char* name;
    std::shared_ptr<TPicture> picture;
    platform::TGLTextureFormat format;
    float reach;
  };
  // The disc's farthest inked texel centres lie 7.5 and 8.5 texels off the middle, at
  // |x| + |y| = 16 / 16; three texels of margin per axis (6 / 16) come on top.
  const float discReach = 1.0f + 6.0f / 16.0f;
  const TCase cases[] = {
      {"grey disc as intensity", Disc(32, 12.0f), platform::tfIntensity, discReach},
      {"disc with clear alpha", Disc(32, 12.0f, 0), platform::tfRGBA, discReach},
      {"disc with opaque alpha", Disc(32, 12.0f), platform::tfRGBA, 2.0f},
      {"no alpha to clear", Disc(32, 12.0f, 0), platform::tfLuminance, 2.0f},
      {"ink up to the corners", Disc(32, 23.0f), platform::tfIntensity, 2.0f},
      {"nothing inked", Disc(32, 0.0f), platform::tfIntensity, 0.0f},
  };
  for (const TCase& c : cases) {
    EXPECT_NEAR(platform::ClearCornerReach(*c.picture, c.format), c.reach, 1e-5f) << c.name;
  }
}

// The plain quad every sprite drew before its corners were cut: the picture to match.
class WholeQuadSprite : public platform::TGLSprite {
 public:
  INTRO_SCENE_CLASS(WholeQuadSprite)
  using TGLSprite::TGLSprite;
  void BuildList(platform::TRenderContextInfo&) override {
    platform::TMatrix m;
    glGetFloatv(GL_MODELVIEW_MATRIX, glm::value_ptr(m));
    m[0] = platform::TVector(glm::length(platform::TAffineVector(m[0])), 0, 0, 0);
    m[1] = platform::TVector(0, glm::length(platform::TAffineVector(m[1])), 0, 0);
    m[2] = platform::TVector(0, 0, glm::length(platform::TAffineVector(m[2])), 0);
    glPushMatrix();
    glLoadMatrixf(glm::value_ptr(m));
    glRotatef(Rotation(), 0, 0, 1);
    const float w = Width() * 0.5f, h = Height() * 0.5f;
    const float u0 = MirrorU() ? 1.0f : 0.0f, v0 = MirrorV() ? 1.0f : 0.0f;
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    glTexCoord2f(1 - u0, 1 - v0);
    glVertex2f(w, h);
    glTexCoord2f(u0, 1 - v0);
    glVertex2f(-w, h);
    glTexCoord2f(u0, v0);
    glVertex2f(-w, -h);
    glTexCoord2f(1 - u0, v0);
    glVertex2f(w, -h);
    glEnd();
    glPopMatrix();
  }
};

class SpriteCorners : public ::testing::Test {
 protected:
  static constexpr int kSize = 160;

  // Draws a lit, additive glow sprite the way the fountains do; answers the pixels and
  // how many vertices were drawn.
  template <class Sprite>
  std::vector<std::uint8_t> Draw(float size, float rotation, bool mirror, GLuint& vertices) {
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
    glBeginQuery(GL_VERTICES_SUBMITTED_ARB, query);
    buffer.Render(scene, view, kSize, kSize);
    glEndQuery(GL_VERTICES_SUBMITTED_ARB);
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &vertices);
    glDeleteQueries(1, &query);
    return context.ReadPixels();
  }

  platform::TGLOffscreenContext context{kSize, kSize};
  platform::TGLViewerBuffer buffer;
};

// A sprite larger on screen than its image leaves out the corners its texture keeps clear,
// and the picture stays that of the whole quad; a smaller one, sampled from coarser
// mipmaps that spread the ink, keeps its quad, and so does a turned one, whose texture is no
// longer square to the screen.
TEST_F(SpriteCorners, CutOnlyWhereTheTextureIsClearAndThePictureStaysTheSame) {
  struct TCase {
    const char* name;
    float size;
    float rotation;
    bool mirror;
    GLuint vertices;
  };
  const TCase cases[] = {
      {"large", 3.0f, 0.0f, false, 12},  // a band and two trapezoids
      {"large, mirrored", 3.0f, 0.0f, true, 12},
      {"large, turned", 3.0f, 30.0f, false, 4},
      {"smaller than its image", 0.5f, 0.0f, false, 4},
  };
  for (const TCase& c : cases) {
    GLuint cutVertices = 0, wholeVertices = 0;
    const auto cut = Draw<platform::TGLSprite>(c.size, c.rotation, c.mirror, cutVertices);
    const auto whole = Draw<WholeQuadSprite>(c.size, c.rotation, c.mirror, wholeVertices);
    EXPECT_EQ(cutVertices, c.vertices) << c.name;
    EXPECT_EQ(wholeVertices, 4u) << c.name;
    const testsupport::ImageDifference d = testsupport::CompareRGBA(cut, whole);
    EXPECT_FALSE(d.sizeMismatch) << c.name;
    EXPECT_LE(d.maxDifference, 1) << c.name;
    long lit = 0;
    for (std::size_t i = 0; i < whole.size(); i += 4) lit += whole[i] > 0;
    EXPECT_GT(lit, 20) << c.name << ": the glow must show for the comparison to mean anything";
  }
}

}  // namespace
