// The cost of one frame of an empty scene at the show's resolution: clear, projection, view,
// the tree walk and the read-back that the capture mode adds.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/camera.h"
#include "platform/dummy_cube.h"
#include "platform/offscreen_context.h"
#include "platform/scene_buffer.h"
#include "platform/world.h"

namespace {

struct EmptyScene {
  EmptyScene() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto& target = world.Objects().AddNewChild<platform::TGLDummyCube>("target");
    camera = &world.Objects().AddNewChild<platform::TGLCamera>("camera");
    camera->Position().SetPoint(15, 0, 0);
    camera->SetTargetObject(&target);
    camera->SetFocalLength(146.42857f);
  }
  platform::TGLWorld world;
  platform::TGLCamera* camera;
  platform::TGLViewerBuffer buffer;
};

void BM_EmptySceneFrame(benchmark::State& state) {
  EmptyScene scene;
  platform::TGLOffscreenContext context(1024, 768);
  for (auto _ : state) {
    scene.buffer.Render(scene.world, *scene.camera, 1024, 768);
    glFinish();
  }
}
BENCHMARK(BM_EmptySceneFrame)->Unit(benchmark::kMillisecond);

void BM_EmptySceneFrameWithReadBack(benchmark::State& state) {
  EmptyScene scene;
  platform::TGLOffscreenContext context(1024, 768);
  for (auto _ : state) {
    scene.buffer.Render(scene.world, *scene.camera, 1024, 768);
    benchmark::DoNotOptimize(context.ReadPixels());
  }
}
BENCHMARK(BM_EmptySceneFrameWithReadBack)->Unit(benchmark::kMillisecond);

}  // namespace
