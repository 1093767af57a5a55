// Full screen: a borderless window over the whole screen, at the smallest mode that holds the
// show (switched to only when the desktop's differs), or at the desktop's own mode, never
// switching.

#include <SDL.h>

#include <stdexcept>
#include <string>

#include "platform/presentation/display_modes.h"
#include "platform/presentation/displayed_presentation.h"

namespace platform {
namespace {

bool FindDisplayMode(int width, int height, int depth, SDL_DisplayMode& chosen) {
  std::vector<SDL_DisplayMode> listed;
  std::vector<TDisplayModeInfo> modes;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
    listed.push_back(mode);
    modes.push_back({mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format))});
  }
  const int index = ChooseDisplayMode(modes, width, height, depth);
  if (index < 0) return false;
  chosen = listed[static_cast<std::size_t>(index)];
  return true;
}

// The mode the show's full screen is given: the smallest listed one that holds the show's
// size at its depth, else the desktop's own when that holds it (a virtual server lists no
// modes at times). False when none does.
bool ChooseFullScreenMode(const TPresentationRequest& request, const SDL_DisplayMode& desktop,
                          SDL_DisplayMode& chosen) {
  const int width = request.showSize.width;
  const int height = request.showSize.height;
  chosen = SDL_DisplayMode{};
  if (!FindDisplayMode(width, height, request.pixelDepth, chosen)) {
    if (desktop.w < width || desktop.h < height) return false;
    chosen = desktop;
  }
  if (request.refreshRate > 0) chosen.refresh_rate = request.refreshRate;
  return true;
}

bool SameSize(const SDL_DisplayMode& a, const SDL_DisplayMode& b) {
  return a.w == b.w && a.h == b.h;
}

class TFullScreenPresentation : public TDisplayedPresentation {
 public:
  explicit TFullScreenPresentation(bool switchMode) : switchMode_(switchMode) {}

 protected:
  TOpening Opening(const TPresentationRequest& request) override {
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(0, &desktop);
    TOpening opening;
    opening.flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP;
    opening.size = desktop.w > 0 ? TPixelSize{desktop.w, desktop.h} : request.showSize;
    if (desktop.refresh_rate > 0) opening.refreshRate = desktop.refresh_rate;
    modeSwitched_ = false;
    if (!switchMode_) return opening;
    if (!ChooseFullScreenMode(request, desktop, chosen_)) {
      // A window fits any screen: the one way on, so it is named.
      const TPixelSize show = request.showSize;
      throw std::runtime_error(
          "Unsupported video mode: the screen has no mode of " + std::to_string(show.width) +
          " x " + std::to_string(show.height) + " or larger (its desktop is " +
          std::to_string(desktop.w) + " x " + std::to_string(desktop.h) +
          "); --window or --desktop shows the intro on it");
    }
    modeSwitched_ = !SameSize(chosen_, desktop);
    opening.flags = SDL_WINDOW_BORDERLESS |
                    (modeSwitched_ ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP);
    opening.refreshRate = chosen_.refresh_rate > 0 ? chosen_.refresh_rate : 60;
    opening.size = {chosen_.w, chosen_.h};
    return opening;
  }

  void Opened(SDL_Window* window) override {
    if (modeSwitched_) SDL_SetWindowDisplayMode(window, &chosen_);
  }

  // Back at the mode the show went full screen at, chosen again as it was then: the
  // desktop's own mode would leave the show a window's share of a larger screen.
  std::optional<TPixelSize> SwitchMode(SDL_Window* window,
                                       const TPresentationRequest& request) override {
    if (!switchMode_) return std::nullopt;
    SDL_DisplayMode desktop{}, chosen{};
    SDL_GetDesktopDisplayMode(0, &desktop);
    if (!ChooseFullScreenMode(request, desktop, chosen) || SameSize(chosen, desktop) ||
        SDL_SetWindowDisplayMode(window, &chosen) != 0) {
      return std::nullopt;
    }
    return TPixelSize{chosen.w, chosen.h};
  }

 private:
  const bool switchMode_;  // else the desktop's own mode
  SDL_DisplayMode chosen_{};
  bool modeSwitched_ = false;
};

}  // namespace

std::unique_ptr<TPresentation> MakeFullScreenPresentation(bool switchMode) {
  return std::make_unique<TFullScreenPresentation>(switchMode);
}

}  // namespace platform
