// A frame with a few hundred point lights at the show's resolution and camera, on whatever
// rasteriser the machine has: the whole frame, the renderer's own gathering and sorting, and
// the managers' per-tick step.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "effects/particle_fx_renderer.h"
#include "effects/point_light_pfx.h"
#include "platform/camera.h"
#include "platform/dummy_cube.h"
#include "platform/offscreen_context.h"
#include "platform/random.h"
#include "platform/scene_buffer.h"
#include "platform/world.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// The show's camera and point-light manager, with `count` glowing particles of every age
// in the cube of side 4 around the origin where the emitter drops them.
struct PointLightScene {
  explicit PointLightScene(int count) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto& target = world.Objects().AddNewChild<platform::TGLDummyCube>("target");
    camera = &world.Objects().AddNewChild<platform::TGLCamera>("camera");
    camera->Position().SetPoint(15, 0, 0);
    camera->SetTargetObject(&target);
    camera->SetFocalLength(146.42857f);
    renderer = &world.Objects().AddNewChild<effects::TGLParticleFXRenderer>("renderer");
    lights.SetRenderer(renderer);
    lights.SetColorMode(effects::scmFade);
    lights.ColorInner().SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    lights.ColorOuter().SetColor(1.0f, 1.0f, 0.0f, 1.0f);
    lights.CurrentTime = 3.0;
    platform::TRandom random(7);
    const auto spread = [&random] { return static_cast<float>(random.Random() - 0.5) * 4.0f; };
    for (int i = 0; i < count; ++i) {
      effects::TGLParticle& p = lights.CreateParticle();
      p.Position = {spread(), spread(), spread()};
      p.Velocity = {spread(), spread(), spread()};
      p.CreationTime = 3.0 * random.Random();
    }
  }
  platform::TGLWorld world;
  platform::TGLCamera* camera;
  effects::TGLParticleFXRenderer* renderer;
  effects::TGLPointLightPFXManager lights;
  platform::TGLViewerBuffer buffer;
};

// Args: particle count, whether the pass blends by transparency (and so sorts).
void BM_PointLightFrame(benchmark::State& state) {
  platform::TGLOffscreenContext context(kWidth, kHeight);
  PointLightScene scene(static_cast<int>(state.range(0)));
  if (state.range(1)) scene.renderer->SetBlendingMode(platform::bmTransparency);
  double gatherTime = 0.0;
  for (auto _ : state) {
    scene.buffer.Render(scene.world, *scene.camera, kWidth, kHeight);
    glFinish();
    gatherTime += scene.renderer->GatherTime();
  }
  state.counters["gather_ms"] =
      benchmark::Counter(gatherTime, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PointLightFrame)
    ->ArgsProduct({{30, 300}, {0, 1}})
    ->ArgNames({"particles", "sorted"})
    ->Unit(benchmark::kMillisecond);

void BM_PointLightProgress(benchmark::State& state) {
  PointLightScene scene(static_cast<int>(state.range(0)));
  scene.lights.LifeColors().Clear();  // nobody ages out, so every tick has the same work
  double time = 0.0;
  for (auto _ : state) {
    time += 1.0 / 60.0;
    scene.lights.DoProgress({1.0 / 60.0, time});
  }
}
BENCHMARK(BM_PointLightProgress)->Arg(300)->ArgName("particles");

}  // namespace
