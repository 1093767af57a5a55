#include "platform/presentation/displayed_presentation.h"

#include <SDL.h>

#include "platform/presentation/window_fit.h"

namespace platform {

void TDisplayedPresentation::Open(const TPresentationRequest& request) {
  request_ = request;
  const TOpening opening = Opening(request);
  // Full screen starts at the screen's corner: a window manager would move it there, but
  // on a bare X server a window centred on the desktop stays where it was put, off the
  // corner of a smaller mode.
  SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 0, 0};
  if ((opening.flags & SDL_WINDOW_FULLSCREEN) != 0 && SDL_GetDisplayBounds(0, &place) != 0) {
    place.x = place.y = SDL_WINDOWPOS_CENTERED;
  }
  auto window = std::make_unique<TGLWindow>(place.x, place.y, opening.size, opening.flags);
  Opened(window->Handle());
  window->CreateContext();
  window_ = std::move(window);
  refreshRate_ = opening.refreshRate;
  windowedOnce_ = opening.windowed;
  fitPending_ = opening.windowed;
  WindowChanged();
}

bool TDisplayedPresentation::WaitForRetrace() { return SDL_GL_SetSwapInterval(1) == 0; }

// The window manager tells a window's borders only once it has framed it, which may be after
// the window first shows: until then the window is fitted again at each exposure.
void TDisplayedPresentation::WindowChanged() {
  if (fitPending_ && FitWindowOnScreen(window_->Handle(), request_.WindowSize())) {
    fitPending_ = false;
  }
}

bool TDisplayedPresentation::ToggleFullScreen() {
  SDL_Window* window = window_->Handle();
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0) {
    EnterFullScreen(window);
  } else {
    LeaveFullScreen(window);
  }
  return true;
}

void TDisplayedPresentation::EnterFullScreen(SDL_Window* window) {
  SDL_DisplayMode desktop{};
  SDL_GetDesktopDisplayMode(0, &desktop);
  const std::optional<TPixelSize> switched = SwitchMode(window, request_);
  // A window manager gives a full-screen window the whole screen; without one (a bare X
  // server, as a kiosk runs) nothing does, so the window takes it itself, as it has when
  // it opens full screen, and gets its windowed place back on leaving.
  SDL_GetWindowPosition(window, &windowedX_, &windowedY_);
  SDL_GetWindowSize(window, &windowedSize_.width, &windowedSize_.height);
  SDL_Rect bounds{};
  SDL_GetDisplayBounds(0, &bounds);
  const TPixelSize screen = switched ? *switched : TPixelSize{desktop.w, desktop.h};
  SDL_SetWindowPosition(window, bounds.x, bounds.y);
  SDL_SetWindowSize(window, screen.width, screen.height);
  SDL_SetWindowFullscreen(window, switched ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void TDisplayedPresentation::LeaveFullScreen(SDL_Window* window) {
  // Leaving a mode switch gives the desktop its own mode back.
  SDL_SetWindowFullscreen(window, 0);
  SDL_SetWindowBordered(window, SDL_TRUE);
  SDL_SetWindowResizable(window, SDL_TRUE);
  if (!windowedOnce_) {
    // Started full screen, the window has no size of its own yet: the show's, on screen.
    const TPixelSize size = WindowSizeOnScreen(request_.WindowSize(), WindowBorders(window));
    SDL_SetWindowSize(window, size.width, size.height);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    windowedOnce_ = true;
  } else {
    SDL_SetWindowSize(window, windowedSize_.width, windowedSize_.height);
    SDL_SetWindowPosition(window, windowedX_, windowedY_);
  }
}

}  // namespace platform
