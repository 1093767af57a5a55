#pragma once
// Renders a scene through a camera into the current GL framebuffer: clear, projection,
// view, global render state, then the tree.

#include <functional>

#include "platform/color.h"
#include "platform/render_context.h"
#include "platform/state_cache.h"
#include "platform/types.h"

namespace platform {

class TGLWorld;
class TGLCamera;
class TGLBaseSceneObject;
class TRenderProbe;

class TGLViewerBuffer {
 public:
  TGLViewerBuffer();

  TGLColor BackgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
  // The scene's global ambient light (there may be no light sources at all).
  TGLColor AmbientColor{0.2f, 0.2f, 0.2f, 1.0f};
  float RenderDPI = 96.0f;
  // Output pixels per design pixel: the camera keeps its view, and everything placed in
  // pixels grows by it (a viewer drawing the show larger than its own size sets it).
  float OutputScale = 1.0f;
  // The view's lower-left corner in the framebuffer.
  int OriginX = 0;
  int OriginY = 0;
  // Watches each object under the root while the whole scene is drawn (see Render).
  TRenderProbe* Probe = nullptr;
  // Lets groups of additive sprites that cover much of the view be drawn at half the
  // resolution and added back (platform/reduced_additive_pass.h); off, every fragment is
  // drawn in place at full resolution.
  bool ReducedAdditivePasses = true;

  bool DepthTest() const { return depthTest_; }
  void SetDepthTest(bool enabled);

  // The whole scene; it becomes the scene's current camera and buffer.
  void Render(TGLWorld& world, TGLCamera& camera, int width, int height);
  // Only `root` and its subtree, in their place in the scene (for offscreen passes, which
  // leave the scene's current camera and buffer alone).
  void RenderObject(TGLWorld& world, TGLCamera& camera, TGLBaseSceneObject& root, int width,
                    int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The projection before the camera is applied (the identity outside picking).
  const TMatrix& BaseProjectionMatrix() const { return baseProjection_; }
  // The model-view right after the camera was applied: the pure view transform.
  const TMatrix& ViewMatrix() const { return viewMatrix_; }
  TGLStateCache& States() { return states_; }

  // Told when a setting that changes the picture changes.
  std::function<void()> OnChange;

 private:
  TRenderContextInfo BeginFrame(TGLWorld& world, TGLCamera& camera, int width, int height);

  bool depthTest_ = true;
  int width_ = 0;
  int height_ = 0;
  TMatrix baseProjection_{1.0f};
  TMatrix viewMatrix_{1.0f};
  TGLStateCache states_;
};

}  // namespace platform
