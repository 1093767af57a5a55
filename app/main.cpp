// Pelmit: the program entry. Sets up the clock, the player and the display the options ask
// for, creates the main form (which loads the scene) and runs the intro inside its creation
// handler.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/benchmark.h"
#include "app/capture.h"
#include "show/mainform.h"
#include "app/options.h"
#include "app/seek.h"
#include "app/standard_streams.h"
#include "app/output/output_table.h"
#include "platform/random.h"
#include "audio/offline_mpt_player.h"
#include "audio/openmpt_player.h"
#include "effects/register_effect_classes.h"
#include "platform/class_registry.h"
#include "platform/clock.h"
#include "platform/fullscreen_viewer.h"
#include "platform/message_box.h"
#include "platform/os/environment.h"
#include "text/register_text_classes.h"

namespace {

constexpr int kMusicOnlyWidth = 256;
constexpr int kMusicOnlyHeight = 192;

int RunIntro(const app::TOptions& options) {
  std::unique_ptr<platform::TClock> clock;
  std::unique_ptr<audio::DeckPlayer> player;
  audio::OfflineMptPlayer* offline = nullptr;
  if (options.Headless()) {
    // Nothing is shown, and time is virtual: frame k of the show at exactly k / 60 s, the
    // timer's events at the first frame of their time, however long each frame takes.
    platform::TGLFullScreenViewer::SetPresentation(platform::vpHeadless);
    clock = std::make_unique<platform::TGridClock>(app::kFramesPerSecond);
    auto offlinePlayer = std::make_unique<audio::OfflineMptPlayer>();
    offline = offlinePlayer.get();
    player = std::move(offlinePlayer);
  } else {
    platform::TGLFullScreenViewer::SetPresentation(options.window    ? platform::vpWindow
                                                   : options.desktop ? platform::vpDesktop
                                                                     : platform::vpFullScreen);
    clock = std::make_unique<platform::TRealClock>();
    player = std::make_unique<audio::OpenMptPlayer>();
  }

  if (options.MusicOnly()) {
    // The music is the same at any size, and the blurs' images, drawn even when no frame is,
    // grow with it: the music alone is made at a small one (at 2880 x 2160 it took 10 times
    // as long).
    platform::TGLFullScreenViewer::SetOutputSize(kMusicOnlyWidth, kMusicOnlyHeight);
  } else if (options.size) {
    platform::TGLFullScreenViewer::SetOutputSize(options.size->width, options.size->height);
  }

  platform::TClassRegistry& registry = platform::TClassRegistry::Instance();
  platform::RegisterPlatformClasses(registry);
  text::RegisterTextClasses(registry);
  effects::RegisterEffectClasses(registry);

  app::TShowStart start(options, *clock, *player);
  platform::TApplication application(start.Clock());
  show::Tmainform mainform(application, start.Player(), platform::GlobalRandom());
  if (options.seed) mainform.SetFixedSeed(*options.seed);
  if (options.Headless()) mainform.GLFullScreenViewer1->FramePerStep = true;
  mainform.SetStrictFrames(options.strictFrames);
  mainform.GLFullScreenViewer1->Buffer().ReducedAdditivePasses = !options.fullParticles;
  std::unique_ptr<app::TCapture> capture;
  if (options.Headless()) {
    capture = std::make_unique<app::TCapture>(mainform, options, *offline, app::MakeSinks(options));
  }
  platform::TRealClock wallClock;
  std::unique_ptr<app::TBenchmark> benchmark;
  if (options.benchmark) benchmark = std::make_unique<app::TBenchmark>(mainform, options, wallClock);
  start.Attach(mainform, application);

  mainform.FormCreate(&mainform);
  application.Run();
  const int status = capture ? capture->Finish() : EXIT_SUCCESS;
  if (benchmark) {
    std::fputs(benchmark->Times().Table().c_str(), stdout);
    if (const app::TObjectCosts* costs = benchmark->ObjectCosts()) {
      std::fputs("\n", stdout);
      std::fputs(costs->Table().c_str(), stdout);
    }
  }
  mainform.FormDestroy(&mainform);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  platform::os::OpenStandardStreams();
  app::TOptions options;
  try {
    options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "pelmit: %s\n\n%s", e.what(), app::UsageText().c_str());
    return 2;
  }
  try {
    // Before anything else: the start-up leaves this folder for the program's own.
    std::error_code gone;
    app::ResolvePaths(options, std::filesystem::current_path(gone));
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "pelmit: %s\n", e.what());
    return EXIT_FAILURE;
  }
  if (options.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return app::CheckedStandardOutput(EXIT_SUCCESS);
  }
  if (options.version) {
    std::printf("pelmit %s\n", PELMIT_VERSION);
    return app::CheckedStandardOutput(EXIT_SUCCESS);
  }
  try {
    return app::CheckedStandardOutput(RunIntro(options));
  } catch (const show::TProgramHalt& halt) {
    return halt.exitCode;
  } catch (const std::exception& e) {
    platform::ShowWarning(e.what());
    return EXIT_FAILURE;
  }
}
