/*
 * Maps each way of showing to its backend factory; full screen and desktop share one, told apart
 * by the mode-switch flag.
 */
#include "platform/presentation/presentation.h"

namespace platform {

std::unique_ptr<TPresentation> MakePresentation(TViewerPresentation presentation) {
  switch (presentation) {
    case vpFullScreen: return MakeFullScreenPresentation(true);
    case vpDesktop: return MakeFullScreenPresentation(false);
    case vpWindow: return MakeWindowPresentation();
    case vpHeadless: break;
  }
  return MakeHeadlessPresentation();
}

}  // namespace platform
