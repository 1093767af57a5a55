#include "platform/presentation/video_subsystem.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/os/environment.h"

namespace platform {
namespace {

// SDL falls back to drivers that show nothing when no display answers; unless asked for by
// name, that is no display at all.
bool ShowsNothing(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

std::string NoDisplayMessage() {
  return "cannot open a display: " + os::WhyNoDesktop() +
         " (--capture and --record render without one)";
}

}  // namespace

TVideoSubsystem::~TVideoSubsystem() {
  if (open_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool TVideoSubsystem::Open(bool needsDisplay) {
  if (open_) return true;
  const bool driverNamed = std::getenv("SDL_VIDEODRIVER") != nullptr;
  // A driver the system prefers when none is named (x11 where no Wayland server can be
  // reached: trying one only prints its client library's complaint before our own message).
  const std::string preferred =
      needsDisplay && !driverNamed ? os::DesktopVideoDriver() : std::string();
  const bool chosenHere = !preferred.empty();
  if (chosenHere) SDL_SetHint(SDL_HINT_VIDEODRIVER, preferred.c_str());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = chosenHere ? NoDisplayMessage()
                        : std::string("cannot open a display: ") + SDL_GetError();
    return false;
  }
  if (needsDisplay && !driverNamed && ShowsNothing(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error_ = NoDisplayMessage();
    return false;
  }
  open_ = true;
  return true;
}

}  // namespace platform
