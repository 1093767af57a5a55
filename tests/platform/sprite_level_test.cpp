// Where a sprite may sample one mipmap level (inside a reduced additive target), a minified
// sprite samples the level GL's nearest-level rule picks for its size, filtered within the
// level: each row draws the sprite so and plain quads from single levels, and only the
// quad from the expected level may give the same bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/camera.h"
#include "platform/offscreen_context.h"
#include "platform/scene_buffer.h"
#include "platform/sprite.h"
#include "platform/texture.h"
#include "platform/world.h"
#include "sprite_test_helpers.h"

namespace {

using platform::TPicture;

constexpr int kSize = 256;
constexpr int kTexels = 32;

// Texel noise in three channels, so that every level differs from its neighbours.
std::shared_ptr<TPicture> Noise() {
  return platformtest::SquarePicture(kTexels, [](int x, int y, std::uint8_t* p) {
    unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
    for (int c = 0; c < 3; ++c) {
      h = h * 1103515245u + 12345u;
      p[c] = static_cast<std::uint8_t>(h >> 24);
    }
    p[3] = 255;
  });
}

// Draws its children as a reduced additive target has them drawn.
class TOneLevelGroup : public platform::TGLImmaterialSceneObject {
 public:
  INTRO_SCENE_CLASS(TOneLevelGroup)
  using TGLImmaterialSceneObject::TGLImmaterialSceneObject;
  void DoRender(platform::TRenderContextInfo& rci, bool, bool) override {
    platform::TRenderContextInfo inside = rci;
    inside.singleLevelSampling = true;
    RenderChildren(0, Count() - 1, inside);
  }
};

// The sprite's quad with the picture uploaded as TGLTexture uploads it, sampled from one
// level alone, bilinearly.
class TLevelSprite : public platform::TGLSprite {
 public:
  INTRO_SCENE_CLASS(TLevelSprite)
  using TGLSprite::TGLSprite;
  const TPicture* picture = nullptr;
  int level = 0;

  void BuildList(platform::TRenderContextInfo& rci) override {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    rci.GLStates->ResetTextureBindings();
    std::vector<std::uint8_t> rows;
    for (int y = picture->Height - 1; y >= 0; --y) {
      const std::uint8_t* row = &picture->Pixels[static_cast<std::size_t>(y) * picture->Width * 4];
      rows.insert(rows.end(), row, row + picture->Width * 4);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA8, picture->Width, picture->Height, GL_RGBA,
                      GL_UNSIGNED_BYTE, rows.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    platformtest::FaceTheViewer(*this);
    rci.GLStates->SetDepthWriteMask(false);
    platformtest::PlainQuad(*this);
    rci.GLStates->SetDepthWriteMask(true);
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &texture);
    rci.GLStates->ResetTextureBindings();
  }
};

class SpriteLevel : public ::testing::Test {
 protected:
  SpriteLevel() {
    camera.Position().SetPoint(0, 0, 10);
    camera.SetTargetObject(&scene.Objects());
    buffer.SetDepthTest(false);
    buffer.Render(scene, camera, kSize, kSize);
    platform::TMatrix projection;
    glGetFloatv(GL_PROJECTION_MATRIX, glm::value_ptr(projection));
    pixelsPerUnit = projection[0][0] / 10.0f * kSize * 0.5f;
  }

  // The frame with one sprite under `parent`, `wide` x `high` pixels; the sprite stays.
  std::vector<std::uint8_t> Draw(platform::TGLSprite& s, float wide, float high) {
    s.SetSize(wide / pixelsPerUnit, high / pixelsPerUnit);
    platform::TGLMaterial& m = s.Material();
    m.SetBlendingMode(platform::bmAdditive);
    m.FrontProperties().Ambient().SetColor(0, 0, 0, 1);
    m.FrontProperties().Diffuse().SetColor(0, 0, 0, 1);
    m.FrontProperties().Emission().SetColor(1, 1, 1, 1);
    buffer.Render(scene, camera, kSize, kSize);
    return context.ReadPixels();
  }

  // Also what the sprite left its texture with.
  std::vector<std::uint8_t> OneLevelSprite(float wide, float high, GLint& baseLevelAfter,
                                           GLint& minFilterAfter) {
    auto& group = scene.Objects().AddNewChild<TOneLevelGroup>();
    auto& sprite = group.AddNewChild<platform::TGLSprite>();
    platform::TGLTexture& t = sprite.Material().Texture();
    t.SetImage(noise);
    t.SetTextureFormat(platform::tfRGBA);
    t.SetTextureMode(platform::tmModulate);
    t.SetDisabled(false);
    const std::vector<std::uint8_t> frame = Draw(sprite, wide, high);
    glBindTexture(GL_TEXTURE_2D, t.Handle());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, &baseLevelAfter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilterAfter);
    glBindTexture(GL_TEXTURE_2D, 0);
    buffer.States().ResetTextureBindings();
    scene.Objects().Remove(&group).reset();
    return frame;
  }

  std::vector<std::uint8_t> LevelQuad(float wide, float high, int level) {
    auto& sprite = scene.Objects().AddNewChild<TLevelSprite>();
    sprite.picture = noise.get();
    sprite.level = level;
    const std::vector<std::uint8_t> frame = Draw(sprite, wide, high);
    scene.Objects().Remove(&sprite).reset();
    return frame;
  }

  platform::TGLOffscreenContext context{kSize, kSize};
  platform::TGLViewerBuffer buffer;
  platform::TGLWorld scene;
  platform::TGLCamera& camera = scene.Objects().AddNewChild<platform::TGLCamera>();
  std::shared_ptr<TPicture> noise = Noise();
  float pixelsPerUnit = 0.0f;
};

TEST_F(SpriteLevel, AMinifiedSpriteSamplesTheNearestLevelAlone) {
  const struct {
    float wide, high;
    int level;  // of 32 x 32 texels, by ceil(log2(texels per pixel) + 1/2) - 1
  } rows[] = {
      {30.0f, 30.0f, 0},  // a level of detail of 0.09
      {20.0f, 20.0f, 1},  // 0.68
      {12.0f, 12.0f, 1},  // 1.42
      {10.0f, 10.0f, 2},  // 1.68
      {5.0f, 5.0f, 3},    // 2.68
      {20.0f, 9.0f, 2},   // the axis that shrinks most: 1.83
      {1.5f, 1.5f, 4},    // 4.41
  };
  for (const auto& row : rows) {
    GLint baseLevel = -1, minFilter = 0;
    const std::vector<std::uint8_t> drawn =
        OneLevelSprite(row.wide, row.high, baseLevel, minFilter);
    for (int level = std::max(row.level - 1, 0); level <= row.level + 1; ++level) {
      const bool same = drawn == LevelQuad(row.wide, row.high, level);
      EXPECT_EQ(same, level == row.level)
          << row.wide << " x " << row.high << " pixels against level " << level;
    }
    EXPECT_EQ(baseLevel, 0) << row.wide << " x " << row.high;
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR) << row.wide << " x " << row.high;
  }
}

}  // namespace
