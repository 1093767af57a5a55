#pragma once
// Glowing trails by feedback: a HUD sprite that re-renders its parent's subtree into its
// own texture at a fixed pace and shows the latest image over the whole viewport.

#include "platform/memory_viewer.h"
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

  // The offscreen image's size in pixels at the show's own size (the image grows with the
  // main view's output scale); the blank texture follows it.
  int RenderWidth() const { return renderWidth_; }
  void SetRenderWidth(int width);
  int RenderHeight() const { return renderHeight_; }
  void SetRenderHeight(int height);

  // Writing a preset other than pNone loads its blending, diffuse colour, margins and pace.
  TGLBlurPreset Preset() const { return preset_; }
  void SetPreset(TGLBlurPreset preset);

  // After the usual progress: when visible and more than BlurDeltaTime has passed since the
  // last offscreen render, renders the parent's subtree into the texture.
  void DoProgress(const platform::TProgressTimes& times) override;
  // Renders `root`'s subtree, as the scene's current camera sees it across the main view's
  // larger side, into the offscreen image and copies that into the material texture.
  // Skipped while the scene has not been drawn yet (there is no camera to look through).
  void UpdateBlurTexture(platform::TGLBaseSceneObject& root);

  // Draws the texture as a square over the whole viewport (Position X and Y, Width and
  // Height play no part), then the children.
  void DoRender(platform::TRenderContextInfo& rci, bool renderSelf, bool renderChildren) override;

  // The drawn square in pixels about the viewport's centre: the viewport scaled by
  // `dpiFactor`, its shorter side stretched to the longer one. Inside the blur's own
  // offscreen render (`enlarged`) each edge moves out by its margin times the larger side,
  // which is what makes the trail grow.
  struct TQuad {
    float left, right, top, bottom;
  };
  TQuad Quad(float viewportWidth, float viewportHeight, float dpiFactor, bool enlarged) const;

  // The offscreen image's viewer, RenderWidth x RenderHeight times the output scale.
  const platform::TGLMemoryViewer& OffscreenViewer() const { return viewer_; }

 protected:
  void Notification(platform::TComponent* component, platform::TOperation operation) override;

 private:
  void ResizeImage();
  void DrawQuad(platform::TRenderContextInfo& rci);

  int renderWidth_ = 256;
  int renderHeight_ = 256;
  TGLBlurPreset preset_ = pNone;
  platform::TGLMemoryViewer viewer_;
  double lastRenderTime_ = 0.0;
  // Set while the blur is drawn inside its own offscreen render.
  bool renderingIntoTexture_ = false;
};

}  // namespace effects
