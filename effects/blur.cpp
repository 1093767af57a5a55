#include "effects/blur.h"

#include "platform/assert.h"

namespace effects {
namespace {

struct TPresetValues {
  platform::TBlendingMode blending;
  platform::TVector diffuse;
  float top, left, right, bottom;
  double deltaTime;
};

TPresetValues PresetValues(TGLBlurPreset preset) {
  using platform::TVector;
  switch (preset) {
    case pGlossy:
      return {
          platform::bmAdditive, TVector(1.0f, 1.0f, 1.0f, 0.7f), 0.02f, 0.02f, 0.02f, 0.02f, 0.02};
    case pBeastView:
      return {platform::bmAdditive,
              TVector(1.0f, 0.0f, 0.0f, 0.8f),
              0.001f,
              0.03f,
              0.03f,
              0.001f,
              0.02};
    case pOceanDepth:
      return {platform::bmTransparency,
              TVector(0.2f, 0.2f, 1.0f, 0.99f),
              0.04f,
              0.02f,
              0.02f,
              0.04f,
              0.02};
    case pDream:
      return {platform::bmTransparency,
              TVector(1.0f, 1.0f, 1.0f, 0.992f),
              0.02f,
              0.02f,
              0.02f,
              0.02f,
              0.1};
    case pOverBlur:
      return {platform::bmAdditive,
              TVector(0.95f, 0.95f, 0.95f, 0.98f),
              0.01f,
              0.01f,
              0.01f,
              0.01f,
              0.02};
    case pNone:
      break;
  }
  platform::FailAssertion("TGLBlur: the preset pNone loads no values");
}

}  // namespace

TGLBlur::TGLBlur(std::string name) : TGLHUDSprite(std::move(name)) {
  platform::TGLMaterial& material = Material();
  material.Texture().SetDisabled(false);
  ResizeImage();
  material.SetMaterialOptions(platform::moNoLighting);
  material.Texture().SetTextureMode(platform::tmModulate);
  material.SetBlendingMode(platform::bmAdditive);
}

void TGLBlur::SetRenderWidth(int width) {
  renderWidth_ = width;
  ResizeImage();
}

void TGLBlur::SetRenderHeight(int height) {
  renderHeight_ = height;
  ResizeImage();
}

void TGLBlur::ResizeImage() {
  Material().Texture().SetBlankImage(renderWidth_, renderHeight_);
}

void TGLBlur::SetPreset(TGLBlurPreset preset) {
  preset_ = preset;
  if (preset == pNone) return;
  const TPresetValues values = PresetValues(preset);
  Material().SetBlendingMode(values.blending);
  Material().FrontProperties().Diffuse().SetColor(values.diffuse);
  BlurTop = values.top;
  BlurLeft = values.left;
  BlurRight = values.right;
  BlurBottom = values.bottom;
  BlurDeltaTime = values.deltaTime;
}

void TGLBlur::DoRender(platform::TRenderContextInfo& rci, bool /*renderSelf*/,
                       bool renderChildren) {
  if (rci.ignoreColor) return;
  if (renderChildren && Count() > 0) RenderChildren(0, Count() - 1, rci);
}

}  // namespace effects
