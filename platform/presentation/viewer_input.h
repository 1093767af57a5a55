#pragma once
// What the window system's events mean to the viewer: a close request, a picture to draw
// again, Alt+Enter, or the characters typed (keys that type none, such as Esc, as their
// control characters).

#include <string>

union SDL_Event;

namespace platform {

enum TInputAction { iaNone, iaClose, iaRepaint, iaToggleFullScreen, iaKeys };

struct TViewerInput {
  TInputAction action = iaNone;
  std::string keys;  // for iaKeys, in the order typed; only 7-bit characters
};

TViewerInput TranslateInput(const SDL_Event& event);

}  // namespace platform
