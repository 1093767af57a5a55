/*
 * Sets up the lens and aims the camera at a cube one unit down -z, then packs the state of the
 * last render for direct calls of the pass.
 */
#include "particle_scene.h"

#include <glm/glm.hpp>

namespace effectstest {

ParticleScene::ParticleScene() {
  camera.SetFocalLength(25.4f);
  camera.SetDepthOfView(100.0f);
  target.Position().SetPoint(0.0f, 0.0f, -1.0f);
  camera.SetTargetObject(&target);
}

platform::TRenderContextInfo ParticleScene::PassContext() {
  platform::TRenderContextInfo rci;
  rci.viewPortWidth = kSize;
  rci.viewPortHeight = kSize;
  rci.renderDPI = buffer.RenderDPI;
  rci.cameraPosition = camera.AbsolutePosition();
  // The eye's forward axis (0, 0, -1) has w = 0, so the inverse view matrix turns it without
  // moving it.
  rci.cameraDirection =
      glm::normalize(glm::inverse(buffer.ViewMatrix()) * platform::TVector(0, 0, -1, 0));
  rci.GLStates = &buffer.States();
  rci.buffer = &buffer;
  rci.camera = &camera;
  rci.scene = &world;
  return rci;
}

}  // namespace effectstest
