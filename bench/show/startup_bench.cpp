// Start-up to the first frame: loading the scene description, decoding the pictures, the
// player's start, the display, the model, and rendering the first frame, headless.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "show/mainform.h"
#include "audio/silent_player.h"
#include "effects/register_effect_classes.h"
#include "platform/class_registry.h"
#include "platform/fullscreen_viewer.h"
#include "text/register_text_classes.h"

namespace {

void BM_StartUpToFirstFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto& registry = platform::TClassRegistry::Instance();
  platform::RegisterPlatformClasses(registry);
  text::RegisterTextClasses(registry);
  effects::RegisterEffectClasses(registry);
  platform::TGLFullScreenViewer::SetPresentation(platform::vpHeadless);
  for (auto _ : state) {
    platform::TVirtualClock clock;
    platform::TApplication application(clock);
    audio::SilentPlayer player;
    platform::TRandom random;
    show::Tmainform form(application, player, random);
    form.SetFixedSeed(1);
    const platform::TListenerHandle stop =
        form.GLFullScreenViewer1->AddAfterRenderListener([&form] { form.RequestStop(); });
    form.FormCreate(&form);
    form.FormDestroy(&form);
  }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
