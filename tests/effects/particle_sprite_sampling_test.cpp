// A sprite manager samples its glow's level 0 alone, with the magnification filter, for the
// quads that GL would magnify anyway, and only for those: every row draws the same particles
// through the manager and through a copy of it that emits the plain quads under the glow's
// mipmaps, and the two frames must be the same bytes.

#include <algorithm>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/type_ptr.hpp>

#include "effects/point_light_pfx.h"
#include "particle_scene.h"
#include "platform/assert.h"

namespace {

using effects::TGLParticle;
using effects::TGLPointLightPFXManager;

// The quads as the manager's own drawing gives them, every one sampled through the mipmaps
// (the texture's filter is never touched between BeginBatch and EndBatch).
class PlainLights : public TGLPointLightPFXManager {
 public:
  void DrawParticle(platform::TRenderContextInfo& /*rci*/, const TGLParticle& p) override {
    const float age = static_cast<float>(CurrentTime - p.CreationTime);
    const float scale = SizeScaleAt(age).value_or(1.0f) * p.EffectScale;
    effects::TQuadCorners quad;
    for (std::size_t i = 0; i < quad.size(); ++i) quad[i] = CornerOffsets()[i] * scale + p.Position;
    static constexpr glm::vec2 kWhole[4] = {{1.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    static constexpr glm::vec2 kQuarters[4][4] = {
        {{1.0f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.5f}},
        {{0.5f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {0.5f, 0.5f}},
        {{1.0f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.0f}, {1.0f, 0.0f}},
        {{0.5f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {0.5f, 0.0f}},
    };
    const glm::vec2* tex = SpritesPerTexture() == effects::sptFour
                               ? kQuarters[static_cast<std::size_t>(p.ID & 3)]
                               : kWhole;
    const auto corners = [&] {
      for (std::size_t i = 0; i < quad.size(); ++i) {
        glTexCoord2fv(glm::value_ptr(tex[i]));
        glVertex3fv(glm::value_ptr(quad[i]));
      }
    };
    switch (ColorMode()) {
      case effects::scmFade: {
        platform::TVector inner, outer;
        ColorsAt(age, inner, outer);
        glBegin(GL_TRIANGLE_FAN);
        glColor4fv(glm::value_ptr(inner));
        const glm::vec2 centre = (tex[0] + tex[2]) * 0.5f;
        glTexCoord2fv(glm::value_ptr(centre));
        glVertex3fv(glm::value_ptr(p.Position));
        glColor4fv(glm::value_ptr(outer));
        corners();
        glTexCoord2fv(glm::value_ptr(tex[0]));
        glVertex3fv(glm::value_ptr(quad[0]));
        glEnd();
        break;
      }
      case effects::scmInner:
        glColor4fv(glm::value_ptr(InnerColorAt(age)));
        corners();
        break;
      case effects::scmOuter:
        glColor4fv(glm::value_ptr(OuterColorAt(age)));
        corners();
        break;
      case effects::scmNone:
        corners();
        break;
    }
  }
};

// One particle: where it is, in front of the camera, and its scale.
struct TLight {
  float x, y, z, scale;
};

struct TLightsCase {
  const char* what;
  effects::TSpriteColorMode mode;
  float aspectRatio;
  float rotation;
  effects::TSpritesPerTexture sprites;
  std::vector<TLight> lights;
};

class SpriteSampling : public effectstest::ParticleScene {
 protected:
  // Ten units ahead the view is ten units across, 19.2 pixels a unit; a quad is sqrt(2)
  // times its scale across. Its 32-texel glow is magnified from 35.2 pixels on with the
  // rasteriser's margin, and GL magnifies it from 32.
  static constexpr float kUnitsForPixels = 1.0f / (19.2f * std::numbers::sqrt2_v<float>);

  void Configure(TGLPointLightPFXManager& m, const TLightsCase& c) {
    m.SetColorMode(c.mode);
    m.SetAspectRatio(c.aspectRatio);
    m.SetRotation(c.rotation);
    m.SetSpritesPerTexture(c.sprites);
    m.ColorInner().SetColor(1.0f, 0.8f, 0.3f, 1.0f);
    m.ColorOuter().SetColor(0.2f, 0.4f, 1.0f, 0.6f);
    m.CurrentTime = 0.75;
    int id = 0;
    for (const TLight& l : c.lights) {
      TGLParticle& p = m.CreateParticle();
      p.Position = {l.x, l.y, l.z};
      p.EffectScale = l.scale;
      p.ID = id++;
    }
  }

  std::vector<std::uint8_t> Frame(TGLPointLightPFXManager& m) {
    m.SetRenderer(&renderer);
    Render();
    m.SetRenderer(nullptr);
    return context.ReadPixels();
  }
};

// A quad this many pixels across at ten units ahead.
float Pixels(float across) {
  return across / (19.2f * std::numbers::sqrt2_v<float>);
}

TEST_F(SpriteSampling, SamplesLevelZeroOnlyWhereThePixelsStayTheSame) {
  const float turn = std::numbers::pi_v<float> / 5.0f;
  const std::vector<TLightsCase> cases = {
      {"minified, near the limit and magnified, one batch",
       effects::scmInner,
       1.0f,
       0.0f,
       effects::sptOne,
       {{-3.0f, 3.0f, -10.0f, Pixels(16)},
        {0.0f, 3.0f, -10.0f, Pixels(31)},
        {3.0f, 3.0f, -10.0f, Pixels(34)},
        {-2.5f, -1.5f, -10.0f, Pixels(36)},
        {2.0f, -2.0f, -10.0f, Pixels(80)},
        {0.0f, 0.5f, -10.0f, Pixels(20)}}},
      {"faded fans",
       effects::scmFade,
       1.0f,
       0.0f,
       effects::sptOne,
       {{-2.0f, 0.0f, -10.0f, Pixels(30)},
        {2.0f, 0.0f, -10.0f, Pixels(60)},
        {0.0f, 2.5f, -10.0f, Pixels(36)}}},
      {"untinted",
       effects::scmNone,
       1.0f,
       0.0f,
       effects::sptOne,
       {{-2.0f, 0.0f, -10.0f, Pixels(33)}, {2.0f, 0.0f, -10.0f, Pixels(50)}}},
      {"turned",
       effects::scmOuter,
       1.0f,
       turn,
       effects::sptOne,
       {{-2.0f, 0.0f, -10.0f, Pixels(34)}, {2.0f, 0.0f, -10.0f, Pixels(48)}}},
      // The narrow side decides: at 50 pixels of scale a 3 : 1 quad is 29 pixels high.
      {"wide and low",
       effects::scmInner,
       3.0f,
       0.0f,
       effects::sptOne,
       {{0.0f, 2.5f, -10.0f, Pixels(50)}, {0.0f, -2.5f, -10.0f, Pixels(70)}}},
      {"wide, low and turned",
       effects::scmInner,
       3.0f,
       turn,
       effects::sptOne,
       {{0.0f, 2.5f, -10.0f, Pixels(50)}, {0.0f, -2.5f, -10.0f, Pixels(70)}}},
      // A quarter of the texture holds 16 texels across.
      {"four sprites per texture",
       effects::scmInner,
       1.0f,
       0.0f,
       effects::sptFour,
       {{-3.0f, 2.0f, -10.0f, Pixels(15)},
        {0.0f, 2.0f, -10.0f, Pixels(18)},
        {3.0f, 2.0f, -10.0f, Pixels(24)},
        {0.0f, -2.0f, -10.0f, Pixels(40)}}},
      // Near and far: the same scale is three times the pixels at a third of the distance.
      {"at different depths",
       effects::scmInner,
       1.0f,
       0.0f,
       effects::sptOne,
       {{-1.0f, 1.0f, -4.0f, Pixels(14)},
        {1.0f, -1.0f, -25.0f, Pixels(90)},
        {2.0f, 2.0f, -30.0f, Pixels(40)}}},
      // Reaching behind the eye, where no plain rectangle is drawn.
      {"through the near plane",
       effects::scmInner,
       1.0f,
       0.0f,
       effects::sptOne,
       {{0.0f, 0.0f, -1.2f, Pixels(80)}, {2.0f, 0.0f, -10.0f, Pixels(60)}}},
  };
  for (const TLightsCase& c : cases) {
    TGLPointLightPFXManager lights;
    PlainLights plain;
    Configure(lights, c);
    Configure(plain, c);
    const std::vector<std::uint8_t> expected = Frame(plain);
    const std::vector<std::uint8_t> actual = Frame(lights);
    ASSERT_EQ(actual.size(), expected.size()) << c.what;
    long differing = 0, lit = 0;
    for (std::size_t i = 0; i < actual.size(); i += 4) {
      differing += !std::equal(&actual[i], &actual[i] + 3, &expected[i]);
      lit += expected[i] != 0 || expected[i + 1] != 0 || expected[i + 2] != 0;
    }
    EXPECT_EQ(differing, 0) << c.what;
    EXPECT_GT(lit, 400) << c.what << ": the lights must be on screen";
  }
}

// The filter as a batch of fans leaves it after each particle (a fan is drawn whole, so GL
// can be asked in between), in a pass run by hand after the scene has been drawn once (which
// makes the texture).
class FilterAfterEach : public SpriteSampling {
 protected:
  std::vector<GLint> Filters(TGLPointLightPFXManager& m, bool cutShort = false) {
    m.SetRenderer(&renderer);
    Render();
    platform::TRenderContextInfo rci = PassContext();
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(glm::value_ptr(buffer.ViewMatrix()));
    glEnable(GL_TEXTURE_2D);
    std::vector<GLint> filters;
    const auto now = [&] {
      GLint filter = 0;
      glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
      filters.push_back(filter);
    };
    m.PrepareRendering(rci);
    m.BeginBatch(rci);
    const effects::TSpriteColorMode mode = m.ColorMode();
    // An unknown colour mode fails the particle's drawing once its quad is made.
    if (cutShort) m.SetColorMode(static_cast<effects::TSpriteColorMode>(7));
    try {
      for (const auto& p : m.Particles().List()) {
        m.DrawParticle(rci, *p);
        now();
      }
      m.EndBatch(rci);
      now();
    } catch (const platform::AssertionFailure&) {
      now();
    }
    m.SetColorMode(mode);
    m.FinishRendering(rci);
    glDisable(GL_TEXTURE_2D);
    m.SetRenderer(nullptr);
    return filters;
  }
};

TEST_F(FilterAfterEach, IsLevelZeroForMagnifiedQuadsAndTheMipmapsAgainAfterTheBatch) {
  TGLPointLightPFXManager lights;
  Configure(lights, {"",
                     effects::scmFade,
                     1.0f,
                     0.0f,
                     effects::sptOne,
                     {{0.0f, 0.0f, -10.0f, Pixels(60)},
                      {2.0f, 0.0f, -10.0f, Pixels(20)},
                      {-2.0f, 0.0f, -10.0f, Pixels(40)}}});
  EXPECT_EQ(Filters(lights), (std::vector<GLint>{GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR,
                                                 GL_LINEAR_MIPMAP_LINEAR}));
}

TEST_F(FilterAfterEach, StaysWithTheMipmapsUnderATextureMatrix) {
  TGLPointLightPFXManager lights;
  Configure(
      lights,
      {"", effects::scmFade, 1.0f, 0.0f, effects::sptOne, {{0.0f, 0.0f, -10.0f, Pixels(60)}}});
  glMatrixMode(GL_TEXTURE);
  glScalef(4.0f, 4.0f, 1.0f);
  const std::vector<GLint> filters = Filters(lights);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  EXPECT_EQ(filters, (std::vector<GLint>{GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR}));
}

// The next pass draws its small quad through the mipmaps again, though the failed batch
// never ended.
TEST_F(FilterAfterEach, IsTheMipmapsAgainAfterABatchAnErrorCutShort) {
  TGLPointLightPFXManager lights;
  Configure(
      lights,
      {"", effects::scmFade, 1.0f, 0.0f, effects::sptOne, {{0.0f, 0.0f, -10.0f, Pixels(60)}}});
  EXPECT_EQ(Filters(lights, true), (std::vector<GLint>{GL_LINEAR}));
  lights.Particles().List()[0]->EffectScale = Pixels(20);
  EXPECT_EQ(Filters(lights),
            (std::vector<GLint>{GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR}));
}

}  // namespace
