#pragma once
// What the presentations seen on a desktop share: their window with its GL context, its
// drawable size, showing frames, and Alt+Enter between a window and full screen. Each backend
// says how its window opens and which mode its full screen takes.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/presentation/gl_window.h"
#include "platform/presentation/presentation.h"

namespace platform {

class TDisplayedPresentation : public TPresentation {
 public:
  bool Displayed() const final { return true; }
  void Open(const TPresentationRequest& request) final;
  void Close() final { window_.reset(); }
  double RefreshRate() const final { return refreshRate_; }
  bool WaitForRetrace() final;
  TPixelSize DrawableSize() const final { return window_->DrawableSize(); }
  void Present() final { window_->Swap(); }
  bool ToggleFullScreen() final;
  void WindowChanged() final;

 protected:
  struct TOpening {
    TPixelSize size;
    std::uint32_t flags = 0;  // SDL's window flags
    double refreshRate = 60;
    bool windowed = false;  // a window on the desktop, not full screen
  };
  // How the window opens; throws std::runtime_error when the screen cannot show it.
  virtual TOpening Opening(const TPresentationRequest& request) = 0;
  // The window is made, its context not yet: the mode it switches the display to is set
  // here.
  virtual void Opened(SDL_Window*) {}
  // Going full screen again: switches the window's display to this presentation's mode
  // where that is not the desktop's, and gives the screen's size then; nothing when the
  // desktop's own mode is kept.
  virtual std::optional<TPixelSize> SwitchMode(SDL_Window*, const TPresentationRequest&) {
    return std::nullopt;
  }

 private:
  void EnterFullScreen(SDL_Window* window);
  void LeaveFullScreen(SDL_Window* window);

  TPresentationRequest request_;
  std::unique_ptr<TGLWindow> window_;
  double refreshRate_ = 60;
  bool windowedOnce_ = false;  // the window has had a windowed size of its own
  TPixelSize windowedSize_;    // and this was it, at this place, when it last went full screen
  int windowedX_ = 0;
  int windowedY_ = 0;
  bool fitPending_ = false;  // its borders are not known yet
};

}  // namespace platform
