// The point-light manager's drawing: the generated glow, the camera-facing quad and its
// size, the four colour modes, texture quarters, the shared texture and the blending
// switch around a batch.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "effects/particle_fx_renderer.h"
#include "effects/point_light_pfx.h"
#include "particle_feedback.h"
#include "platform/assert.h"
#include "platform/gl.h"
#include "platform/offscreen_context.h"
#include "platform/state_cache.h"

namespace {

using effects::TGLParticle;
using effects::TSpriteImage;
using effectstest::FeedbackPolygon;
using effectstest::FeedbackVertex;
using platform::TAffineVector;

constexpr float kTolerance = 1e-4f;
// About 0.7071, the half side of an unscaled sprite: each corner lies at distance 1 from the
// centre, so an unrotated square has its corners at (±0.7071, ±0.7071).
const float kDiagonal = std::cos(std::numbers::pi_v<float> / 4.0f);

// Lets tests paint the glow without a GL context.
class GlowManager : public effects::TGLPointLightPFXManager {
 public:
  using TGLPointLightPFXManager::FillTexture;
  using TGLPointLightPFXManager::StorageFormat;
};

// The format goes in as GL_RGBA and comes back as whatever FillTexture chose, so a FillTexture
// that left it alone would show in the caller's check. The manager is only needed while painting;
// the image is returned on its own.
TSpriteImage Glow(int texMapSize, GLint& format) {
  GlowManager m;
  m.SetTexMapSize(texMapSize);
  TSpriteImage image;
  format = GL_RGBA;
  m.FillTexture(image, format);
  return image;
}

TEST(PointLightGlow, IsADiscBrightestAtTheCentreAndDarkInTheCorners) {
  GLint format = 0;
  TSpriteImage image = Glow(5, format);
  ASSERT_EQ(image.Size, 32);
  EXPECT_EQ(format, GL_LUMINANCE_ALPHA);
  const auto value = [&image](int x, int y) { return image.Pixel(x, y)[0]; };
  // A side of 32 is even, so the centre falls between pixels 15 and 16 and four pixels share the
  // peak value.
  for (const auto& [x, y] : {std::pair{15, 15}, {16, 15}, {15, 16}, {16, 16}}) {
    EXPECT_EQ(value(x, y), 244) << x << ", " << y;
  }
  for (const auto& [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) {
    EXPECT_EQ(value(x, y), 0) << x << ", " << y;
  }
  // Pixel (0, 15) touches the middle of the left edge, where the disc is still faintly lit, while
  // the corners lie outside it and stay at 0.
  EXPECT_EQ(value(0, 15), 7) << "the rim of the disc, in the middle of an edge";
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const std::uint8_t* p = image.Pixel(x, y);
      ASSERT_TRUE(p[0] == p[1] && p[0] == p[2] && p[0] == p[3]) << x << ", " << y;
      ASSERT_EQ(value(x, y), value(31 - x, y)) << x << ", " << y;
      ASSERT_EQ(value(x, y), value(x, 31 - y)) << x << ", " << y;
      // Brightness may only rise from the left edge to x = 15. The mirror checks above carry the
      // same rule over to the right half, so it needs no loop of its own.
      if (x > 0 && x < 16) {
        ASSERT_LE(value(x - 1, y), value(x, y)) << x << ", " << y;
      }
    }
  }
}

TEST(PointLightGlow, IsStoredAsRGBAOnlyWhereThatMeansTheSame) {
  struct TCase {
    std::array<std::uint8_t, 4> pixel;
    GLint requested, stored;
  };
  // The choice depends on both the pixels and the requested format. Grey pixels asked for as
  // luminance-alpha become GL_RGBA8, a differing green of 40 keeps the request as it is, and a
  // request for GL_RGBA passes through unchanged even for grey pixels.
  const TCase cases[] = {
      {{90, 90, 90, 200}, GL_LUMINANCE_ALPHA, GL_RGBA8},
      {{90, 40, 90, 200}, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA},  // L would be red alone
      {{90, 90, 90, 200}, GL_RGBA, GL_RGBA},
  };
  for (const TCase& c : cases) {
    TSpriteImage image;
    image.Resize(4);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) std::copy(c.pixel.begin(), c.pixel.end(), image.Pixel(x, y));
    }
    EXPECT_EQ(GlowManager::StorageFormat(image, c.requested), c.stored)
        << int{c.pixel[1]} << " green, requested " << c.requested;
  }
}

TEST(PointLightGlow, HasTheSideOfTheClampedTexMapSize) {
  // The side is 2 to the power of the setting, held between 3 and 9: 5 gives 32, 12 is cut to 9
  // and gives 512, and 1 is raised to 3 and gives 8. The cases 9 and 3 sit on the limits
  // themselves.
  const struct { int texMapSize, side; } cases[] = {{5, 32}, {12, 512}, {9, 512}, {1, 8}, {3, 8}};
  for (const auto& c : cases) {
    GLint format = 0;
    EXPECT_EQ(Glow(c.texMapSize, format).Size, c.side) << c.texMapSize;
  }
}

TEST(SpriteBlending, SwitchesFromTheRenderersModeToTheManagersAndBack) {
  platform::TGLOffscreenContext context(16, 16);
  using platform::TBlendingMode;
  // The GL state a mode stands for: off, or on with its factors.
  const auto state = [] {
    // With blending disabled the factors have no effect, so they are not looked at and every mode
    // that does not blend reads as "off".
    if (!glIsEnabled(GL_BLEND)) return std::string("off");
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    if (src == GL_SRC_ALPHA && dst == GL_ONE) return std::string("additive");
    if (src == GL_SRC_ALPHA && dst == GL_ONE_MINUS_SRC_ALPHA) return std::string("transparency");
    return std::string("other");
  };
  const struct {
    TBlendingMode renderer, manager;
    const char *during, *after;
  } cases[] = {
      {platform::bmAdditive, platform::bmTransparency, "transparency", "additive"},
      {platform::bmTransparency, platform::bmAdditive, "additive", "transparency"},
      {platform::bmAdditive, platform::bmOpaque, "off", "additive"},
      {platform::bmOpaque, platform::bmAdditive, "additive", "off"},
      {platform::bmOpaque, platform::bmTransparency, "transparency", "off"},
      {platform::bmAdditive, platform::bmAdditive, "additive", "additive"},
      {platform::bmTransparency, platform::bmAlphaTest50, "off", "transparency"},
      {platform::bmOpaque, platform::bmModulate, "off", "off"},
  };
  for (const auto& c : cases) {
    // Each case starts from the same state instead of the one the previous case left. The factors
    // ONE and ZERO match neither named mode, so enabling blending without setting its factors
    // would read as "other".
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    effects::SwitchBlending(platform::bmOpaque, c.renderer);  // as the pass sets it up
    // SwitchBlending takes the mode in force first and the wanted one second, so a caller must
    // pass the true current mode. The way back below swaps the same two arguments, as at the end
    // of a batch.
    effects::SwitchBlending(c.renderer, c.manager);
    EXPECT_EQ(state(), c.during) << c.renderer << " to " << c.manager;
    effects::SwitchBlending(c.manager, c.renderer);
    EXPECT_EQ(state(), c.after) << c.renderer << " to " << c.manager;
  }
}

// A point-light manager drawn through its hooks, outside any scene. Its colours fade from
// red inside and blue outside; particles born at 0 are drawn at age 1.5, halfway through
// their three seconds.
class SpriteDrawing : public ::testing::Test {
 protected:
  // The hooks are called without a scene, so the constructor supplies what they use from outside:
  // the state cache in the render context, the renderer, and the current time that gives the
  // particles their age.
  SpriteDrawing() {
    rci.GLStates = &states;
    m.SetRenderer(&renderer);
    m.ColorInner().SetColor(1.0f, 0.0f, 0.0f, 1.0f);
    m.ColorOuter().SetColor(0.0f, 0.0f, 1.0f, 1.0f);
    m.CurrentTime = 1.5;
  }

  // Returns the manager's own particle, so a test can still change its ID or EffectScale before
  // drawing.
  TGLParticle& Add(TAffineVector position) {
    TGLParticle& p = m.CreateParticle();
    p.Position = position;
    return p;
  }

  // One pass with one batch of every particle of the manager, seen through `view`.
  std::vector<FeedbackPolygon> Draw(const glm::mat4& view = glm::mat4(1.0f)) {
    return effectstest::FeedbackPolygons(view, 8.0f, [&] {
      // A recognisable current colour, set before the hooks run: a mode that sets no colour of its
      // own lets exactly this one through to the vertices.
      glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
      m.PrepareRendering(rci);
      m.BeginBatch(rci);
      for (const auto& p : m.Particles().List()) m.DrawParticle(rci, *p);
      m.EndBatch(rci);
      // Asked once the batch is closed: GL answers no questions inside one.
      glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &textureEnvMode);
      // Read between EndBatch and FinishRendering, so the values are those the particles were
      // drawn with, before the end of the pass can change them.
      glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
      m.FinishRendering(rci);
    });
  }

  // Members are destroyed in reverse order, so the context must stay first: the manager, the
  // renderer and the state cache are then gone before it. The manager also goes before the
  // renderer it was given.
  platform::TGLOffscreenContext context{64, 64};
  platform::TGLStateCache states;
  platform::TRenderContextInfo rci;
  effects::TGLParticleFXRenderer renderer;
  effects::TGLPointLightPFXManager m;
  // As the batch left them.
  GLint textureEnvMode = 0;
  GLint boundTexture = 0;
};

// Which corner of a quad around `centre` (eye coordinates) a vertex is: 0 up-right,
// 1 up-left, 2 down-left, 3 down-right; -1 for the centre itself.
int CornerOf(const FeedbackVertex& v, const glm::vec2& centre) {
  const glm::vec2 d = glm::vec2(v.eye) - centre;
  if (glm::length(d) < kTolerance) return -1;
  if (d.y > 0.0f) return d.x > 0.0f ? 0 : 1;
  return d.x < 0.0f ? 2 : 3;
}

void ExpectColor(const glm::vec4& actual, const glm::vec4& expected, const std::string& what) {
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(actual[i], expected[i], 1e-3f) << what << " [" << i << "]";
}

TEST_F(SpriteDrawing, ColoursTheSpriteByItsColourMode) {
  // Halfway through its life the particle has lost half of its colour and alpha: red (1, 0, 0, 1)
  // is drawn as (0.5, 0, 0, 0.5), and blue likewise.
  const glm::vec4 inner(0.5f, 0.0f, 0.0f, 0.5f);
  const glm::vec4 outer(0.0f, 0.0f, 0.5f, 0.5f);
  const glm::vec4 untouched(0.25f, 0.5f, 0.75f, 1.0f);
  const struct {
    effects::TSpriteColorMode mode;
    glm::vec4 centre, corners;
    GLint env;
    // Fading needs a vertex at the centre with a colour of its own, hence a fan of four triangles.
    // The modes with one colour throughout need just a quad.
    std::size_t polygons;
  } cases[] = {
      {effects::scmFade, inner, outer, GL_MODULATE, 4},
      {effects::scmInner, inner, inner, GL_MODULATE, 1},
      {effects::scmOuter, outer, outer, GL_MODULATE, 1},
      {effects::scmNone, untouched, untouched, GL_REPLACE, 1},
  };
  Add({1.0f, 2.0f, 0.0f});
  for (const auto& c : cases) {
    const std::string what = "colour mode " + std::to_string(c.mode);
    m.SetColorMode(c.mode);
    const std::vector<FeedbackPolygon> polygons = Draw();
    EXPECT_EQ(textureEnvMode, c.env) << what;
    // Mesa may hand a quad back as two triangles.
    if (c.polygons == 1) {
      EXPECT_TRUE(polygons.size() == 1 || polygons.size() == 2) << what;
    } else {
      EXPECT_EQ(polygons.size(), c.polygons) << what;
    }
    // The checks in the loop only cover vertices that arrive. This record makes the test fail when
    // a corner is missing or nothing was drawn at all.
    std::array<bool, 4> seen{};
    for (const FeedbackPolygon& polygon : polygons) {
      for (const FeedbackVertex& v : polygon) {
        const int corner = CornerOf(v, {1.0f, 2.0f});
        if (corner < 0) {
          ExpectColor(v.color, c.centre, what + " centre");
          EXPECT_EQ(c.mode, effects::scmFade) << "only a fan has a centre vertex";
          EXPECT_NEAR(v.tex.x, 0.5f, kTolerance);
          EXPECT_NEAR(v.tex.y, 0.5f, kTolerance);
          continue;
        }
        seen[static_cast<std::size_t>(corner)] = true;
        ExpectColor(v.color, c.corners, what + " corner " + std::to_string(corner));
        EXPECT_NEAR(std::abs(v.eye.x - 1.0f), kDiagonal, kTolerance) << what;
        EXPECT_NEAR(std::abs(v.eye.y - 2.0f), kDiagonal, kTolerance) << what;
      }
    }
    EXPECT_EQ(seen, (std::array<bool, 4>{true, true, true, true})) << what;
  }
}

TEST_F(SpriteDrawing, PicksATextureQuarterByParticleIDWithFourSpritesPerTexture) {
  using TexCoords = std::array<glm::vec2, 4>;
  const TexCoords whole = {{{1, 1}, {0, 1}, {0, 0}, {1, 0}}};
  // Listed by ID modulo 4, each in the corner order of CornerOf: 0 is the upper right quarter, 1
  // the upper left, 2 the lower right and 3 the lower left. An odd ID moves to the left half, and
  // a remainder of 2 or 3 to the lower half.
  const std::array<TexCoords, 4> quarters = {{
      {{{1, 1}, {0.5f, 1}, {0.5f, 0.5f}, {1, 0.5f}}},
      {{{0.5f, 1}, {0, 1}, {0, 0.5f}, {0.5f, 0.5f}}},
      {{{1, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {1, 0}}},
      {{{0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {0.5f, 0}}},
  }};
  m.SetColorMode(effects::scmInner);
  // Five particles, so that ID 4 shows the wrap back to quarter 0. They stand at x = -6, -3, 0, 3
  // and 6, far enough apart for their sprites not to overlap.
  for (int id = 0; id < 5; ++id) Add({3.0f * static_cast<float>(id) - 6.0f, 0.0f, 0.0f});
  for (effects::TSpritesPerTexture sprites : {effects::sptOne, effects::sptFour}) {
    m.SetSpritesPerTexture(sprites);
    int vertices = 0;
    for (const FeedbackPolygon& polygon : Draw()) {
      for (const FeedbackVertex& v : polygon) {
        // Finds the particle from the vertex position, as the feedback carries no ID. A corner is
        // about 0.71 from its centre, less than half the spacing of 3, so rounding hits the right
        // one: x = -2.29 gives 3.71 / 3 = 1.24, which is ID 1.
        const int id = static_cast<int>(std::lround((v.eye.x + 6.0f) / 3.0f));
        const int corner = CornerOf(v, {3.0f * static_cast<float>(id) - 6.0f, 0.0f});
        ASSERT_GE(corner, 0);
        const glm::vec2 expected =
            sprites == effects::sptOne
                ? whole[static_cast<std::size_t>(corner)]
                : quarters[static_cast<std::size_t>(id % 4)][static_cast<std::size_t>(corner)];
        // Compared exactly, without a tolerance: 0, 0.5 and 1 have exact float values.
        EXPECT_EQ(v.tex, expected)
            << "ID " << id << ", corner " << corner << ", sprites " << sprites;
        ++vertices;
      }
    }
    // Five quads give 20 vertices, or 30 if each comes back as two triangles, so only the lower
    // bound is fixed.
    EXPECT_GE(vertices, 20);
  }
}

TEST_F(SpriteDrawing, ScalesTheSpriteByEffectScaleAndLifeSize) {
  // The half side is kDiagonal times the effect scale times the life size. That size runs from 1
  // at birth to sizeScale at the end, so at half time it is (1 + sizeScale) / 2: a scale of 3
  // gives 2, and with an effect scale of 2 the sprite is 4 times as large.
  const struct {
    float effectScale;
    float sizeScale;  // of the life colour at 3 s; the particle is halfway there
    float halfSide;
  } cases[] = {
      {1.0f, 1.0f, kDiagonal},        {2.0f, 1.0f, 2.0f * kDiagonal},
      {1.0f, 3.0f, 2.0f * kDiagonal}, {2.0f, 3.0f, 4.0f * kDiagonal},
      {0.5f, 1.0f, 0.5f * kDiagonal},
  };
  m.SetColorMode(effects::scmInner);
  TGLParticle& p = Add({0.0f, 0.0f, 0.0f});
  for (const auto& c : cases) {
    p.EffectScale = c.effectScale;
    m.LifeColors().Items(0).SetSizeScale(c.sizeScale);
    for (const FeedbackPolygon& polygon : Draw()) {
      for (const FeedbackVertex& v : polygon) {
        EXPECT_NEAR(std::abs(v.eye.x), c.halfSide, kTolerance)
            << c.effectScale << " " << c.sizeScale;
        EXPECT_NEAR(std::abs(v.eye.y), c.halfSide, kTolerance)
            << c.effectScale << " " << c.sizeScale;
      }
    }
  }
}

TEST_F(SpriteDrawing, FacesTheCameraWithTheShapeOfItsSettings) {
  const glm::mat4 view =
      glm::lookAt(glm::vec3(3.0f, 4.0f, 5.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  const float c = kDiagonal;
  // The aspect ratio keeps the area: a ratio of 4 doubles the width and halves the height.
  // Rotation turns anticlockwise as the camera sees it, so an eighth of a turn brings the corner
  // (c, c) to (0, 1).
  const struct {
    const char* what;
    float aspectRatio, rotation, size;
    std::array<glm::vec2, 4> eyeOffsets;
  } cases[] = {
      {"square", 1.0f, 0.0f, 1.0f, {{{c, c}, {-c, c}, {-c, -c}, {c, -c}}}},
      {"four times as wide",
       4.0f,
       0.0f,
       1.0f,
       {{{2 * c, 0.5f * c}, {-2 * c, 0.5f * c}, {-2 * c, -0.5f * c}, {2 * c, -0.5f * c}}}},
      {"turned by an eighth",
       1.0f,
       std::numbers::pi_v<float> / 4.0f,
       1.0f,
       {{{0, 1}, {-1, 0}, {0, -1}, {1, 0}}}},
      {"twice the size",
       1.0f,
       0.0f,
       2.0f,
       {{{2 * c, 2 * c}, {-2 * c, 2 * c}, {-2 * c, -2 * c}, {2 * c, -2 * c}}}},
  };
  for (const auto& k : cases) {
    m.SetAspectRatio(k.aspectRatio);
    m.SetRotation(k.rotation);
    m.ParticleSize = k.size;
    glMatrixMode(GL_MODELVIEW);
    // The view has to be loaded before PrepareRendering, which works out the corner offsets for
    // the modelview matrix in force at that moment.
    glLoadMatrixf(glm::value_ptr(view));
    m.PrepareRendering(rci);
    for (std::size_t i = 0; i < 4; ++i) {
      // Offsets are directions, so only the rotation part of the view applies to them. Back in eye
      // space they must lie in the plane z = 0, which is what facing the camera means.
      const glm::vec3 eye = glm::mat3(view) * m.CornerOffsets()[i];
      EXPECT_NEAR(eye.x, k.eyeOffsets[i].x, kTolerance) << k.what << ", corner " << i;
      EXPECT_NEAR(eye.y, k.eyeOffsets[i].y, kTolerance) << k.what << ", corner " << i;
      EXPECT_NEAR(eye.z, 0.0f, kTolerance) << k.what << ", corner " << i;
    }
    m.FinishRendering(rci);
  }
}

// The texture as GL holds it: its name, internal format, side and centre value.
struct TextureInfo {
  GLint name, format, side, centre;
};

// Describes whatever texture is bound at the time of the call. The tests call it after Draw has
// returned, so they count on the glow still being bound after FinishRendering.
TextureInfo BoundTexture() {
  TextureInfo info{};
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &info.name);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &info.format);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &info.side);
  // Luminance-alpha gives two bytes for each texel, so the luminance of texel i is at byte 2i.
  // With a side of 32 the centre texel is 16 * 32 + 16 = 528, at byte 1056.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(info.side * info.side) * 2);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, pixels.data());
  const int middle = info.side / 2;
  info.centre = pixels[static_cast<std::size_t>(middle * info.side + middle) * 2];
  return info;
}

TEST_F(SpriteDrawing, MakesTheGlowTextureOnceAndAgainForANewSize) {
  Add({0.0f, 0.0f, 0.0f});
  Draw();
  const TextureInfo first = BoundTexture();
  EXPECT_NE(first.name, 0);
  // Grey in every channel, so held as RGBA: the same texels on the rasteriser's fast path.
  EXPECT_EQ(first.format, GL_RGBA8);
  EXPECT_EQ(first.side, 32);
  EXPECT_EQ(first.centre, 244);
  GLint levels = 0;
  // Each mipmap level halves the side, so a base of 32 reaches 1 at level 5.
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 5, GL_TEXTURE_WIDTH, &levels);
  EXPECT_EQ(levels, 1) << "mipmaps down to one pixel";

  Draw();
  EXPECT_EQ(boundTexture, first.name);

  // Changing the size after a draw must make the next pass build a new texture, here with a side
  // of 2 to the power 6 = 64.
  m.SetTexMapSize(6);
  Draw();
  EXPECT_EQ(BoundTexture().side, 64);
}

TEST_F(SpriteDrawing, DrawsWithTheTextureAndQuartersOfTheManagerItSharesSpritesWith) {
  effects::TGLPointLightPFXManager owner;
  // These settings are made on the owner alone. A side of 2 to the power 4 = 16 and the use of
  // quarters can therefore only reach the drawing through the sharing.
  owner.SetTexMapSize(4);
  owner.SetSpritesPerTexture(effects::sptFour);
  m.SetShareSprites(&owner);
  m.SetColorMode(effects::scmInner);
  Add({0.0f, 0.0f, 0.0f}).ID = 1;
  const std::vector<FeedbackPolygon> polygons = Draw();
  EXPECT_EQ(BoundTexture().side, 16) << "the owner's glow";
  for (const FeedbackPolygon& polygon : polygons) {
    for (const FeedbackVertex& v : polygon) {
      EXPECT_LE(v.tex.x, 0.5f) << "quarter 1 is the upper left one";
      EXPECT_GE(v.tex.y, 0.5f) << "quarter 1 is the upper left one";
    }
  }
}

TEST_F(SpriteDrawing, RefusesAnUnknownColourMode) {
  // No mode has the value 7. The setter, PrepareRendering and BeginBatch must all accept it,
  // because only the exception from DrawParticle is expected here.
  m.SetColorMode(static_cast<effects::TSpriteColorMode>(7));
  Add({0.0f, 0.0f, 0.0f});
  m.PrepareRendering(rci);
  m.BeginBatch(rci);
  EXPECT_THROW(m.DrawParticle(rci, *m.Particles().List()[0]), platform::AssertionFailure);
  // The batch is closed normally after the exception. Had DrawParticle thrown inside a glBegin of
  // its own, the GL calls that follow would record an error for the check below.
  m.EndBatch(rci);
  m.FinishRendering(rci);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "no batch was left open";
}

}  // namespace
