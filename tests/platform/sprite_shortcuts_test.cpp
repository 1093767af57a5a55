// A sprite's speed shortcuts (cut or trimmed outlines, level-0 sampling of magnified
// sprites, grey textures stored as RGBA, skipping a sprite whose alpha is 0) may only be
// taken where they leave every byte as it was. Each row draws a lit TGLSprite and the same
// sprite drawn the plain way: one whole quad with its own texture object, uploaded in the
// format asked for with the usual mipmaps, and never skipped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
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
using platformtest::FaceTheViewer;
using platformtest::PlainQuad;
using platformtest::SquarePicture;

constexpr int kSize = 256;
constexpr int kTexels = 32;

// A grey glow as the fountains use: bright in the middle, falling off to a faint rim of
// levels 1 to 11 and clear beyond, alpha as the grey. Off-centre, so that mirroring shows.
std::shared_ptr<TPicture> Glow() {
  return SquarePicture(kTexels, [](int x, int y, std::uint8_t* p) {
    const double r = std::hypot(x + 0.5 - 14.0, y + 0.5 - 17.0) / 13.0;
    const auto v =
        static_cast<std::uint8_t>(r < 1.0 ? std::lround(255.0 * std::pow(1.0 - r, 3.0)) : 0);
    p[0] = p[1] = p[2] = p[3] = v;
  });
}

// One-texel checks in two colours, one of them half transparent, the other opaque.
std::shared_ptr<TPicture> Checks() {
  return SquarePicture(kTexels, [](int x, int y, std::uint8_t* p) {
    const bool odd = (x + y) % 2 != 0;
    const std::uint8_t rgba[2][4] = {{230, 180, 40, 255}, {30, 70, 220, 128}};
    std::copy(rgba[odd], rgba[odd] + 4, p);
  });
}

// What GL is told for each format when nothing is taken short: grey formats get the grey
// the platform defines for them, the others the picture's four channels.
struct TUpload {
  GLint internalFormat;
  bool grey;
};

TUpload UploadOf(platform::TGLTextureFormat format) {
  switch (format) {
    case platform::tfIntensity:
      return {GL_INTENSITY8, true};
    case platform::tfLuminance:
      return {GL_LUMINANCE8, true};
    case platform::tfLuminanceAlpha:
      return {GL_LUMINANCE8_ALPHA8, false};
    case platform::tfAlpha:
      return {GL_ALPHA8, false};
    case platform::tfRGB:
      return {GL_RGB8, false};
    case platform::tfDefault:
    case platform::tfRGBA:
      break;
  }
  return {GL_RGBA8, false};
}

GLint EnvModeOf(platform::TGLTextureMode mode) {
  switch (mode) {
    case platform::tmDecal:
      return GL_DECAL;
    case platform::tmModulate:
      return GL_MODULATE;
    case platform::tmBlend:
      return GL_BLEND;
    case platform::tmReplace:
      return GL_REPLACE;
  }
  return GL_MODULATE;
}

struct TTextureSetup {
  std::shared_ptr<TPicture> picture;
  platform::TGLTextureFormat format = platform::tfRGBA;
  platform::TGLTextureMode mode = platform::tmModulate;
  platform::TGLTextureMappingMode mapping = platform::tmmUser;
  float planeScale = 1.0f;  // generated coordinates: texture repeats per object unit
};

// The sprite drawn with no shortcut: its own GL texture, applied the way GL's fixed function
// describes it, and one quad with the vertices TGLSprite gives a whole quad.
class PlainSprite : public platform::TGLSprite {
 public:
  INTRO_SCENE_CLASS(PlainSprite)
  using TGLSprite::TGLSprite;
  const TTextureSetup* setup = nullptr;

  void BuildList(platform::TRenderContextInfo& rci) override {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    rci.GLStates->ResetTextureBindings();
    Upload();
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, EnvModeOf(setup->mode));
    // Planes are set under the object's own model-view, as a material applies them.
    GenerateCoordinates();

    FaceTheViewer(*this);
    const bool depthWrite = rci.GLStates->DepthWriteMask();
    if (NoZWrite()) rci.GLStates->SetDepthWriteMask(false);
    if (AlphaChannel() != 1.0f) rci.GLStates->SetFrontDiffuseAlpha(AlphaChannel());
    PlainQuad(*this);
    if (NoZWrite()) rci.GLStates->SetDepthWriteMask(depthWrite);
    glPopMatrix();

    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &texture);
    rci.GLStates->ResetTextureBindings();
  }

 protected:
  float DrawnAlpha() const override { return 1.0f; }

 private:
  void Upload() const {
    const TPicture& p = *setup->picture;
    const TUpload upload = UploadOf(setup->format);
    std::vector<std::uint8_t> bytes;
    for (int y = p.Height - 1; y >= 0; --y) {  // GL's rows run bottom up
      for (int x = 0; x < p.Width; ++x) {
        const std::uint8_t* s = &p.Pixels[(static_cast<std::size_t>(y) * p.Width + x) * 4];
        if (upload.grey) {
          bytes.push_back(static_cast<std::uint8_t>((s[0] * 77 + s[1] * 151 + s[2] * 28) >> 8));
        } else {
          bytes.insert(bytes.end(), s, s + 4);
        }
      }
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gluBuild2DMipmaps(GL_TEXTURE_2D, upload.internalFormat, p.Width, p.Height,
                      upload.grey ? GL_LUMINANCE : GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  }

  void GenerateCoordinates() const {
    GLenum mode = 0, plane = 0;
    switch (setup->mapping) {
      case platform::tmmUser:
        return;
      case platform::tmmObjectLinear:
        mode = GL_OBJECT_LINEAR, plane = GL_OBJECT_PLANE;
        break;
      case platform::tmmEyeLinear:
        mode = GL_EYE_LINEAR, plane = GL_EYE_PLANE;
        break;
      case platform::tmmSphere:
        mode = GL_SPHERE_MAP;
        break;
    }
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, static_cast<GLint>(mode));
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, static_cast<GLint>(mode));
    if (plane != 0) {
      const float k = setup->planeScale;
      const float s[4] = {k, 0, 0, 0}, t[4] = {0, k, 0, 0};
      glTexGenfv(GL_S, plane, s);
      glTexGenfv(GL_T, plane, t);
    }
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
  }
};

// One sprite of a scene, in the terms both drawings share.
struct TSpriteSetup {
  float x = 0.0f, y = 0.0f;
  float width = 3.0f, height = 3.0f;
  float rotation = 0.0f;
  bool mirrorU = false;
  platform::TVector emission{1.0f, 0.6f, 0.2f, 1.0f};
  platform::TVector diffuse{0.0f, 0.0f, 0.0f, 1.0f};  // alpha: the sprite's fade
  float alphaChannel = 1.0f;
  bool noZWrite = false;
};

struct TSceneSetup {
  TTextureSetup texture;
  platform::TBlendingMode blending = platform::bmAdditive;
  bool depthTest = false;
  platform::TVector envColour{0.0f, 0.0f, 0.0f, 0.0f};
  std::vector<TSpriteSetup> sprites{TSpriteSetup{}};
};

class SpriteShortcuts : public ::testing::Test {
 protected:
  // The scene as RGBA, drawn with TGLSprite (`plain` false) or PlainSprite.
  std::vector<std::uint8_t> Draw(const TSceneSetup& s, bool plain) {
    platform::TGLWorld scene;
    platform::TGLCamera& view = scene.Objects().AddNewChild<platform::TGLCamera>();
    view.Position().SetPoint(0, 0, 10);
    view.SetTargetObject(&scene.Objects());
    buffer.BackgroundColor.SetColor(0.25f, 0.5f, 0.1f, 1.0f);
    buffer.SetDepthTest(s.depthTest);
    for (const TSpriteSetup& one : s.sprites) {
      platform::TGLSprite& sprite = plain ? scene.Objects().AddNewChild<PlainSprite>()
                                          : scene.Objects().AddNewChild<platform::TGLSprite>();
      if (plain) static_cast<PlainSprite&>(sprite).setup = &s.texture;
      sprite.Position().SetPoint(one.x, one.y, 0.0f);
      sprite.SetSize(one.width, one.height);
      sprite.SetRotation(one.rotation);
      sprite.SetMirrorU(one.mirrorU);
      sprite.SetAlphaChannel(one.alphaChannel);
      sprite.SetNoZWrite(one.noZWrite);
      platform::TGLMaterial& m = sprite.Material();
      m.SetBlendingMode(s.blending);
      m.FrontProperties().Emission().SetColor(one.emission);
      m.FrontProperties().Ambient().SetColor(0, 0, 0, 1);
      m.FrontProperties().Diffuse().SetColor(one.diffuse);
      if (plain) continue;
      platform::TGLTexture& t = m.Texture();
      t.SetImage(s.texture.picture);
      t.SetTextureFormat(s.texture.format);
      t.SetTextureMode(s.texture.mode);
      t.SetMappingMode(s.texture.mapping);
      t.MappingSCoordinates().SetVector(platform::TVector(s.texture.planeScale, 0, 0, 0));
      t.MappingTCoordinates().SetVector(platform::TVector(0, s.texture.planeScale, 0, 0));
      t.SetDisabled(false);
    }
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, glm::value_ptr(s.envColour));
    GLuint queries[2] = {};
    glGenQueries(2, queries);
    glBeginQuery(GL_SAMPLES_PASSED, queries[0]);
    glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, queries[1]);
    buffer.Render(scene, view, kSize, kSize);
    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    glEndQuery(GL_SAMPLES_PASSED);
    glGetQueryObjectuiv(queries[0], GL_QUERY_RESULT, plain ? &plainSamples : &fastSamples);
    glGetQueryObjectuiv(queries[1], GL_QUERY_RESULT, plain ? &plainShaded : &fastShaded);
    glDeleteQueries(2, queries);
    return context.ReadPixels();
  }

  // How many bytes differ between the two drawings, and by how much at most.
  std::string Differences(const TSceneSetup& s) {
    const std::vector<std::uint8_t> fast = Draw(s, false);
    const std::vector<std::uint8_t> plain = Draw(s, true);
    long bytes = 0;
    int most = 0;
    for (std::size_t i = 0; i < fast.size(); ++i) {
      const int d = std::abs(fast[i] - plain[i]);
      bytes += d != 0;
      most = std::max(most, d);
    }
    if (bytes == 0) return {};
    std::ostringstream out;
    out << bytes << " bytes differ, by up to " << most;
    return out.str();
  }

  platform::TGLOffscreenContext context{kSize, kSize};
  platform::TGLViewerBuffer buffer;
  // Fragments that passed the alpha test in the last drawing of each kind.
  GLuint fastSamples = 0;
  GLuint plainSamples = 0;
  // Fragments shaded: fewer where an outline left some out.
  GLuint fastShaded = 0;
  GLuint plainShaded = 0;
};

const char* const kModeNames[] = {"decal", "modulate", "blend", "replace"};
const char* const kFormatNames[] = {"default",   "RGB",       "RGBA",     "alpha",
                                    "luminance", "lum-alpha", "intensity"};
const char* const kMappingNames[] = {"user", "object-linear", "eye-linear", "sphere"};
const char* const kBlendingNames[] = {"opaque",        "alpha",          "additive",
                                      "alpha test 50", "alpha test 100", "modulate"};

// The rows the shortcuts went wrong on when they were first measured.
TEST_F(SpriteShortcuts, TheMeasuredRowsMatchThePlainQuad) {
  struct TRow {
    const char* name;
    platform::TGLTextureMode mode;
    platform::TGLTextureFormat format;
    platform::TGLTextureMappingMode mapping;
    bool checks;
    bool inBands;  // the outline is taken, not only weighed
  };
  const TRow rows[] = {
      {"modulate, intensity, user (the glow)", platform::tmModulate, platform::tfIntensity,
       platform::tmmUser, false, true},
      {"blend, intensity, user", platform::tmBlend, platform::tfIntensity, platform::tmmUser, false,
       false},
      {"blend, RGBA, user", platform::tmBlend, platform::tfRGBA, platform::tmmUser, false, true},
      {"modulate, RGBA checks, object-linear x8", platform::tmModulate, platform::tfRGBA,
       platform::tmmObjectLinear, true, false},
      {"modulate, RGBA checks, user", platform::tmModulate, platform::tfRGBA, platform::tmmUser,
       true, false},
  };
  for (const TRow& row : rows) {
    TSceneSetup s;
    s.texture = {row.checks ? Checks() : Glow(), row.format, row.mode, row.mapping, 8.0f};
    s.blending = platform::bmTransparency;
    s.sprites[0].diffuse = platform::TVector(0, 0, 0, 1);
    s.sprites[0].emission = platform::TVector(1, 1, 1, 1);
    EXPECT_EQ(Differences(s), "") << row.name;
    EXPECT_EQ(fastShaded < plainShaded, row.inBands)
        << row.name << ": " << fastShaded << " fragments shaded, " << plainShaded << " plain";
  }
}

// Mirrored, the off-centre glow shows the other way round, with and without its outline
// taken (magnified or not).
TEST_F(SpriteShortcuts, AMirroredSpriteMatchesThePlainQuad) {
  for (const float width : {3.0f, 0.5f}) {
    TSceneSetup s;
    s.texture = {Glow(), platform::tfIntensity, platform::tmModulate, platform::tmmUser, 1.0f};
    s.sprites[0].width = s.sprites[0].height = width;
    const std::vector<std::uint8_t> unmirrored = Draw(s, false);
    s.sprites[0].mirrorU = true;
    EXPECT_TRUE(Draw(s, false) != unmirrored) << "mirroring shows nothing at width " << width;
    EXPECT_EQ(Differences(s), "") << "width " << width;
  }
}

// Every texture mode, format, coordinate mode and blending, at full and partial alpha, at 0
// (which may skip the sprite) and with a coloured texture environment.
class SpriteShortcutsTable : public SpriteShortcuts,
                             public ::testing::WithParamInterface<platform::TGLTextureMode> {};

TEST_P(SpriteShortcutsTable, EveryRowMatchesThePlainQuad) {
  const platform::TGLTextureMode mode = GetParam();
  const platform::TGLTextureFormat formats[] = {
      platform::tfRGB,       platform::tfRGBA,           platform::tfAlpha,
      platform::tfLuminance, platform::tfLuminanceAlpha, platform::tfIntensity};
  const platform::TBlendingMode blendings[] = {platform::bmAdditive, platform::bmTransparency,
                                               platform::bmOpaque, platform::bmAlphaTest50};
  const platform::TVector envColours[] = {platform::TVector(0, 0, 0, 0),
                                          platform::TVector(0.2f, 0.5f, 0.9f, 0.6f)};
  int rows = 0;
  for (const platform::TGLTextureFormat format : formats) {
    // GL leaves decal undefined for formats without three colours.
    if (mode == platform::tmDecal && format != platform::tfRGB && format != platform::tfRGBA) {
      continue;
    }
    for (int mapping = platform::tmmUser; mapping <= platform::tmmSphere; ++mapping) {
      for (const platform::TBlendingMode blending : blendings) {
        for (const float alpha : {1.0f, 0.3f, 0.0f}) {
          for (const bool checks : {false, true}) {
            for (const platform::TVector& env : envColours) {
              if (mode != platform::tmBlend && env.a != 0.0f) continue;
              TSceneSetup s;
              s.texture = {checks ? Checks() : Glow(), format, mode,
                           static_cast<platform::TGLTextureMappingMode>(mapping), 8.0f};
              s.blending = blending;
              s.envColour = env;
              s.sprites[0].x = 0.137f;
              s.sprites[0].y = -0.071f;
              s.sprites[0].diffuse = platform::TVector(0.4f, 0.7f, 0.9f, alpha);
              ++rows;
              EXPECT_EQ(Differences(s), "")
                  << kModeNames[mode] << ", " << kFormatNames[format] << ", "
                  << kMappingNames[mapping] << ", " << kBlendingNames[blending] << ", alpha "
                  << alpha << (checks ? ", checks" : ", glow")
                  << (env.a != 0.0f ? ", coloured environment" : "");
            }
          }
        }
      }
    }
  }
  EXPECT_GT(rows, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, SpriteShortcutsTable,
                         ::testing::Values(platform::tmDecal, platform::tmModulate,
                                           platform::tmBlend, platform::tmReplace),
                         [](const auto& row) { return std::string(kModeNames[row.param]); });

// The fountains' case at the levels where a faint texel stops counting: a glow whose rim is
// one flat level, under every fade, in two colours, many sprites over each other, turned,
// mirrored and small among them, with depth written or not.
TEST_F(SpriteShortcuts, FaintRimsAtEveryLevelAndFadeMatchThePlainQuad) {
  long fastTotal = 0, plainTotal = 0;
  for (const int level : {1, 3, 6, 9, 11, 12, 13, 16, 20, 24, 32, 45, 64, 90, 127, 128, 160}) {
    auto picture = SquarePicture(kTexels, [level](int x, int y, std::uint8_t* p) {
      const double r = std::hypot(x + 0.5 - 16.0, y + 0.5 - 16.0);
      const int v = r < 5.0 ? 255 : r < 12.0 ? level : 0;
      p[0] = p[1] = p[2] = p[3] = static_cast<std::uint8_t>(v);
    });
    for (const bool depth : {false, true}) {
      TSceneSetup s;
      s.texture = {picture, platform::tfIntensity, platform::tmModulate, platform::tmmUser, 1.0f};
      s.depthTest = depth;
      s.sprites.clear();
      const float fades[] = {1.0f, 0.8f, 0.5f, 0.3f, 0.2f, 0.1f, 0.05f, 0.02f, 0.01f, 0.004f};
      for (int i = 0; i < 10; ++i) {
        TSpriteSetup one;
        one.x = -2.0f + 0.43f * static_cast<float>(i);
        one.y = 1.3f - 0.29f * static_cast<float>(i);
        one.width = 1.0f + 0.37f * static_cast<float>(i);
        one.height = one.width * 0.8f;
        one.diffuse = platform::TVector(0, 0, 0, fades[i]);
        one.emission =
            i % 2 == 0 ? platform::TVector(1, 1, 1, 1) : platform::TVector(0.9f, 0.5f, 0.1f, 1);
        one.mirrorU = i % 3 == 0;
        one.rotation = i == 7 ? 20.0f : 0.0f;
        if (i == 4) one.width = one.height = 0.3f;
        s.sprites.push_back(one);
      }
      EXPECT_EQ(Differences(s), "") << "rim level " << level << (depth ? ", depth tested" : "");
      // Faint fragments are left out only where they write nothing, depth included.
      if (depth) {
        EXPECT_EQ(fastSamples, plainSamples) << "rim level " << level;
      } else {
        fastTotal += fastSamples;
        plainTotal += plainSamples;
      }
    }
  }
  EXPECT_LT(fastTotal, plainTotal) << "the faint rims must have been left out somewhere";
}

}  // namespace
