// The blur's construction, its presets and the offscreen image size it keeps in its
// blank texture.

#include <gtest/gtest.h>

#include "effects/blur.h"

namespace {

using effects::TGLBlur;
using platform::TVector;

// Pins down the blur as it comes from its constructor, then what its setters do to it. The render
// size is mirrored in the image size of the material's texture, and a preset is a one-time write
// of blending mode, diffuse colour, edge offsets and delta time. Those values stay open to later
// changes, and selecting pNone writes none of them.
TEST(Blur, StartsAsAnUnlitAdditiveTextureOfItsImageSize) {
  const TGLBlur blur;
  EXPECT_EQ(blur.BlurDeltaTime, 0.02);
  EXPECT_EQ(blur.BlurLeft, 0.01f);
  EXPECT_EQ(blur.BlurTop, 0.01f);
  EXPECT_EQ(blur.BlurRight, 0.01f);
  EXPECT_EQ(blur.BlurBottom, 0.01f);
  EXPECT_EQ(blur.RenderWidth(), 256);
  EXPECT_EQ(blur.RenderHeight(), 256);
  EXPECT_EQ(blur.Preset(), effects::pNone);
  const platform::TGLMaterial& material = blur.Material();
  EXPECT_FALSE(material.Texture().Disabled());
  EXPECT_EQ(material.Texture().Picture(), nullptr);
  EXPECT_EQ(material.Texture().ImageWidth(), 256);
  EXPECT_EQ(material.Texture().ImageHeight(), 256);
  EXPECT_EQ(material.MaterialOptions(), static_cast<unsigned>(platform::moNoLighting));
  EXPECT_EQ(material.Texture().TextureMode(), platform::tmModulate);
  EXPECT_EQ(material.BlendingMode(), platform::bmAdditive);
}

// The two sides are set one at a time, so the height must still read 256 after the width alone has
// gone to 128.
TEST(Blur, ResizesItsImageWithTheRenderSize) {
  TGLBlur blur;
  blur.SetRenderWidth(128);
  EXPECT_EQ(blur.Material().Texture().ImageWidth(), 128);
  EXPECT_EQ(blur.Material().Texture().ImageHeight(), 256);
  blur.SetRenderHeight(64);
  EXPECT_EQ(blur.Material().Texture().ImageHeight(), 64);
}

TEST(Blur, LoadsEachPresetsValues) {
  const struct {
    effects::TGLBlurPreset preset;
    platform::TBlendingMode blending;
    TVector diffuse;
    float top, left, right, bottom;
    double deltaTime;
  } cases[] = {
      {effects::pGlossy, platform::bmAdditive, {1, 1, 1, 0.7f}, 0.02f, 0.02f, 0.02f, 0.02f, 0.02},
      {effects::pBeastView,
       platform::bmAdditive,
       {1, 0, 0, 0.8f},
       0.001f,
       0.03f,
       0.03f,
       0.001f,
       0.02},
      {effects::pOceanDepth,
       platform::bmTransparency,
       {0.2f, 0.2f, 1, 0.99f},
       0.04f,
       0.02f,
       0.02f,
       0.04f,
       0.02},
      {effects::pDream,
       platform::bmTransparency,
       {1, 1, 1, 0.992f},
       0.02f,
       0.02f,
       0.02f,
       0.02f,
       0.1},
      {effects::pOverBlur,
       platform::bmAdditive,
       {0.95f, 0.95f, 0.95f, 0.98f},
       0.01f,
       0.01f,
       0.01f,
       0.01f,
       0.02},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preset);
    // A fresh blur for each preset keeps values of the previous one from passing a check. The
    // edges, time and blending of pOverBlur equal the constructor's, so those checks would also
    // pass on an unchanged blur; the colour and the stored preset are what tell it apart.
    TGLBlur blur;
    blur.SetPreset(c.preset);
    EXPECT_EQ(blur.Preset(), c.preset);
    EXPECT_EQ(blur.Material().BlendingMode(), c.blending);
    EXPECT_EQ(blur.Material().FrontProperties().Diffuse().Color(), c.diffuse);
    EXPECT_EQ(blur.BlurTop, c.top);
    EXPECT_EQ(blur.BlurLeft, c.left);
    EXPECT_EQ(blur.BlurRight, c.right);
    EXPECT_EQ(blur.BlurBottom, c.bottom);
    EXPECT_EQ(blur.BlurDeltaTime, c.deltaTime);
  }
}

TEST(Blur, ChangesNothingButThePresetForNone) {
  TGLBlur blur;
  blur.SetPreset(effects::pOceanDepth);
  // 0.5 is neither the constructor's 0.01 nor the 0.02 of pOceanDepth, so a reset and a reload
  // would both show. The transparency left by pOceanDepth likewise differs from the constructor's
  // additive blending.
  blur.BlurLeft = 0.5f;
  blur.SetPreset(effects::pNone);
  EXPECT_EQ(blur.Preset(), effects::pNone);
  EXPECT_EQ(blur.Material().BlendingMode(), platform::bmTransparency);
  EXPECT_EQ(blur.Material().FrontProperties().Diffuse().Color(), TVector(0.2f, 0.2f, 1, 0.99f));
  EXPECT_EQ(blur.BlurLeft, 0.5f);
}

}  // namespace
