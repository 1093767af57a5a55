// Pelmit: the program entry. Sets up the clock, the player and the display the options ask
// for, creates the main form (which loads the scene) and runs the intro inside its creation
// handler.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/capture.h"
#include "app/mainform.h"
#include "app/options.h"
#include "app/seek.h"
#include "platform/random.h"
#include "audio/offline_mpt_player.h"
#include "audio/openmpt_player.h"
#include "effects/register_effect_classes.h"
#include "platform/class_registry.h"
#include "platform/clock.h"
#include "platform/fullscreen_viewer.h"
#include "platform/message_box.h"
#include "text/register_text_classes.h"

namespace {

int RunIntro(const app::TOptions& options) {
  std::unique_ptr<platform::TClock> clock;
  std::unique_ptr<audio::DeckPlayer> player;
  audio::OfflineMptPlayer* offline = nullptr;
  if (options.Headless()) {
    // Nothing is shown, and time is virtual: 60 frames and the timer's events per second of
    // show, however long each frame takes to render.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::TGLFullScreenViewer::SetPresentation(platform::vpHeadless);
    clock = std::make_unique<platform::TVirtualClock>();
    auto offlinePlayer = std::make_unique<audio::OfflineMptPlayer>();
    offline = offlinePlayer.get();
    player = std::move(offlinePlayer);
  } else {
    platform::TGLFullScreenViewer::SetPresentation(options.window ? platform::vpWindow
                                                                  : platform::vpFullScreen);
    clock = std::make_unique<platform::TRealClock>();
    player = std::make_unique<audio::OpenMptPlayer>();
  }

  platform::TClassRegistry& registry = platform::TClassRegistry::Instance();
  platform::RegisterPlatformClasses(registry);
  text::RegisterTextClasses(registry);
  effects::RegisterEffectClasses(registry);

  app::TShowStart start(options, *clock, *player);
  platform::TApplication application(start.Clock());
  app::Tmainform mainform(application, start.Player(), platform::GlobalRandom());
  if (options.seed) mainform.SetFixedSeed(*options.seed);
  std::unique_ptr<app::TCapture> capture;
  if (options.Headless()) capture = std::make_unique<app::TCapture>(mainform, options, *offline);
  start.Attach(mainform, application);

  mainform.FormCreate(&mainform);
  application.Run();
  if (capture) capture->Finish();
  mainform.FormDestroy(&mainform);
  if (!options.recordPath.empty()) {
    std::fprintf(stderr, "record: %d frames written to %s\n", capture->FramesWritten(),
                 options.recordPath.c_str());
  }
  return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
  app::TOptions options;
  try {
    options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "pelmit: %s\n\n%s", e.what(), app::UsageText().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return EXIT_SUCCESS;
  }
  if (options.version) {
    std::printf("pelmit %s\n", PELMIT_VERSION);
    return EXIT_SUCCESS;
  }
  try {
    return RunIntro(options);
  } catch (const app::TProgramHalt& halt) {
    return halt.exitCode;
  } catch (const std::exception& e) {
    platform::ShowWarning(e.what());
    return EXIT_FAILURE;
  }
}
