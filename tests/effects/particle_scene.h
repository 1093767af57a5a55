#pragma once
// A scene for drawing particles in tests: a camera at the origin looking down -z whose near
// plane is exactly 1 on the square viewport and whose depth of view is 100, a particle
// renderer, and the scene buffer that renders them.

#include <gtest/gtest.h>

#include "effects/particle_fx_renderer.h"
#include "platform/camera.h"
#include "platform/dummy_cube.h"
#include "platform/offscreen_context.h"
#include "platform/scene_buffer.h"
#include "platform/world.h"

namespace effectstest {

class ParticleScene : public ::testing::Test {
 protected:
  // 2 x FocalLength x DPI / (25.4 x size) = 1 exactly in Single arithmetic.
  static constexpr int kSize = 192;

  ParticleScene();

  void Render() { buffer.Render(world, camera, kSize, kSize); }
  // The render context the scene buffer hands the tree, for calling the pass directly
  // (valid after a Render).
  platform::TRenderContextInfo PassContext();

  platform::TGLOffscreenContext context{kSize, kSize};
  platform::TGLWorld world;
  platform::TGLCamera& camera = world.Objects().AddNewChild<platform::TGLCamera>();
  platform::TGLDummyCube& target = world.Objects().AddNewChild<platform::TGLDummyCube>();
  effects::TGLParticleFXRenderer& renderer =
      world.Objects().AddNewChild<effects::TGLParticleFXRenderer>();
  platform::TGLViewerBuffer buffer;
};

}  // namespace effectstest
