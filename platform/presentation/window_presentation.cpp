// A resizable window on the desktop, of the output size (else the show's), shrunk to fit on
// the screen with its borders.

#include <SDL.h>

#include "platform/presentation/displayed_presentation.h"
#include "platform/presentation/window_fit.h"

namespace platform {
namespace {

class TWindowPresentation : public TDisplayedPresentation {
 protected:
  TOpening Opening(const TPresentationRequest& request) override {
    TOpening opening;
    opening.flags = SDL_WINDOW_RESIZABLE;
    // Its borders are not known before it shows; it is fitted again with them then.
    opening.size = WindowSizeOnScreen(request.WindowSize(), {0, 0});
    opening.windowed = true;
    return opening;
  }
};

}  // namespace

std::unique_ptr<TPresentation> MakeWindowPresentation() {
  return std::make_unique<TWindowPresentation>();
}

}  // namespace platform
