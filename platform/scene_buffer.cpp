/*
 * Draws a frame in two steps: BeginFrame clears the target, loads projection and view and sets the
 * global GL state, then the tree is drawn with the context it returns. Both ways of drawing share
 * that start, so each overwrites the stored size and view matrix. A GL context must be current.
 */
#include "platform/scene_buffer.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/camera.h"
#include "platform/world.h"

namespace platform {

TGLViewerBuffer::TGLViewerBuffer() = default;

void TGLViewerBuffer::SetDepthTest(bool enabled) {
  // The new value reaches GL at the next BeginFrame.
  if (enabled == depthTest_) return;
  depthTest_ = enabled;
  if (OnChange) OnChange();
}

void TGLViewerBuffer::Render(TGLWorld& world, TGLCamera& camera, int width, int height) {
  TRenderContextInfo rci = BeginFrame(world, camera, width, height);
  world.CurrentCamera = &camera;
  world.CurrentBuffer = this;
  rci.probe = Probe;
  world.Objects().DoRender(rci, false, true);
}

void TGLViewerBuffer::RenderObject(TGLWorld& world, TGLCamera& camera,
                                  TGLBaseSceneObject& root, int width, int height) {
  TRenderContextInfo rci = BeginFrame(world, camera, width, height);
  if (const TGLBaseSceneObject* parent = root.Parent()) {
    // Render applies only the root's own transform, so its ancestors' must already follow the
    // view.
    glMultMatrixf(glm::value_ptr(parent->AbsoluteMatrix()));
  }
  // Render leaves visibility to its caller, so a hidden root is drawn too.
  root.Render(rci);
}

TRenderContextInfo TGLViewerBuffer::BeginFrame(TGLWorld& world, TGLCamera& camera, int width,
                                              int height) {
  width_ = width;
  height_ = height;
  states_.ResetTextureBindings();
  glViewport(OriginX, OriginY, width, height);
  const TVector& bg = BackgroundColor.Color();
  glClearColor(bg.r, bg.g, bg.b, bg.a);
  // glClear obeys the depth mask: left off, it would keep the old depths.
  states_.SetDepthWriteMask(true);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(glm::value_ptr(baseProjection_));
  // At 96 DPI and an output scale of 2 the camera gets 192.
  camera.ApplyPerspective(width, height, RenderDPI * OutputScale);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  viewMatrix_ = camera.ViewMatrix();
  glLoadMatrixf(glm::value_ptr(viewMatrix_));

  if (depthTest_) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  // Scaled objects would otherwise be lit with normals of the wrong length.
  glEnable(GL_NORMALIZE);
  glEnable(GL_LIGHTING);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, &AmbientColor.Color().r);
  glShadeModel(GL_SMOOTH);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);

  TRenderContextInfo rci;
  rci.viewPortWidth = width;
  rci.viewPortHeight = height;
  rci.renderDPI = RenderDPI;
  rci.outputScale = OutputScale;
  rci.cameraPosition = camera.AbsolutePosition();
  const TMatrix inverseView = glm::inverse(viewMatrix_);
  // With w = 0 the camera's translation drops out.
  rci.cameraDirection = glm::normalize(inverseView * TVector(0, 0, -1, 0));
  rci.GLStates = &states_;
  rci.reducedAdditivePasses = ReducedAdditivePasses;
  rci.buffer = this;
  rci.camera = &camera;
  rci.scene = &world;
  return rci;
}

}  // namespace platform
