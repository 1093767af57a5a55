/*
 * Tries a modal SDL box when a display seems to be there; in headless runs, without a display, or
 * when SDL reports failure, the text goes to stderr instead.
 */
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>

#include "platform/fullscreen_viewer.h"
#include "platform/os/environment.h"

namespace platform {
namespace {

bool DisplayAvailable() {
  if (TGLFullScreenViewer::Presentation() == vpHeadless) return false;
  return os::DesktopNamed();
}

}  // namespace

void ShowWarning(const std::string& text) {
  if (DisplayAvailable() &&
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Pelmit", text.c_str(), nullptr) == 0) {
    return;
  }
  std::fprintf(stderr, "Pelmit: %s\n", text.c_str());
}

}  // namespace platform
