#pragma once
// Glowing trails by feedback: a HUD sprite that re-renders its parent's subtree into its
// own texture at a fixed pace and shows the latest image over the whole viewport.

#include "text/hud_objects.h"

namespace effects {

enum TGLBlurPreset { pNone, pGlossy, pBeastView, pOceanDepth, pDream, pOverBlur };

class TGLBlur : public text::TGLHUDSprite {
 public:
  INTRO_SCENE_CLASS(TGLBlur)
  // Enabled blank texture of the offscreen image's size, modulated, unlit, additive.
  explicit TGLBlur(std::string name = {});

  // Least clock time in seconds between two offscreen renders.
  double BlurDeltaTime = 0.02;
  // How far the previous image reaches past each edge when redrawn inside the offscreen
  // render, as a fraction of the offscreen image's larger side.
  float BlurLeft = 0.01f;
  float BlurTop = 0.01f;
  float BlurRight = 0.01f;
  float BlurBottom = 0.01f;

  // The offscreen image's size in pixels; the blank texture follows it.
  int RenderWidth() const { return renderWidth_; }
  void SetRenderWidth(int width);
  int RenderHeight() const { return renderHeight_; }
  void SetRenderHeight(int height);

  // Writing a preset other than pNone loads its blending, diffuse colour, margins and pace.
  TGLBlurPreset Preset() const { return preset_; }
  void SetPreset(TGLBlurPreset preset);

  // Until the feedback image is rendered there is nothing of its own to show; its children
  // are drawn as usual.
  void DoRender(platform::TRenderContextInfo& rci, bool renderSelf, bool renderChildren) override;

 private:
  void ResizeImage();

  int renderWidth_ = 256;
  int renderHeight_ = 256;
  TGLBlurPreset preset_ = pNone;
};

}  // namespace effects
