// No display: a hidden window of the output size (else the show's) that only gives the GL
// context its framebuffer, under a video driver that needs no display where the system has
// one.

#include <SDL.h>

#include "platform/presentation/gl_window.h"
#include "platform/presentation/presentation.h"

namespace platform {
namespace {

class THeadlessPresentation : public TPresentation {
 public:
  bool Displayed() const override { return false; }
  void Open(const TPresentationRequest& request) override {
    size_ = request.WindowSize();
    auto window = std::make_unique<TGLWindow>(SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                              size_, SDL_WINDOW_HIDDEN);
    window->CreateContext();
    window_ = std::move(window);
  }
  void Close() override { window_.reset(); }
  // The frame clock's own rate: nothing paces it but the clock.
  double RefreshRate() const override { return 60; }
  bool WaitForRetrace() override { return false; }
  // Nothing resizes a hidden surface: it keeps the size it was asked for.
  TPixelSize DrawableSize() const override { return size_; }
  void Present() override { window_->Swap(); }
  bool ToggleFullScreen() override { return false; }
  void WindowChanged() override {}

 private:
  std::unique_ptr<TGLWindow> window_;
  TPixelSize size_;
};

}  // namespace

std::unique_ptr<TPresentation> MakeHeadlessPresentation() {
  return std::make_unique<THeadlessPresentation>();
}

}  // namespace platform
