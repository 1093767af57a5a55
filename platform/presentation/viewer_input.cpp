/*
 * Turns one SDL event into at most one viewer action, keeping no state between calls. Printable
 * characters come from text-input events and control characters from key-down events, which keeps
 * a key from being reported twice. An event that matches nothing leaves the action at iaNone.
 */
#include "platform/presentation/viewer_input.h"

#include <SDL.h>

namespace platform {
namespace {

bool IsAltEnter(const SDL_KeyboardEvent& key) {
  return (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER) &&
         (key.keysym.mod & KMOD_ALT) != 0;
}

// The character a key stands for when it produces no text event of its own.
char ControlCharacter(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return 27;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    default: return 0;
  }
}

}  // namespace

TViewerInput TranslateInput(const SDL_Event& event) {
  TViewerInput input;
  switch (event.type) {
    case SDL_QUIT:
      input.action = iaClose;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        input.action = iaClose;
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        input.action = iaRepaint;
      }
      break;
    case SDL_TEXTINPUT:
      for (const char* c = event.text.text; *c; ++c) {
        // Drops multi-byte UTF-8 characters whole, since each of their bytes is 0x80 or above:
        // "aé" gives just "a", and "é" alone leaves the action at iaNone.
        if (static_cast<unsigned char>(*c) < 0x80) input.keys += *c;
      }
      if (!input.keys.empty()) input.action = iaKeys;
      break;
    case SDL_KEYDOWN:
      // Tested before the control characters, or Alt+Enter would arrive as a typed 13.
      if (IsAltEnter(event.key)) {
        // Held down, the key repeats: one toggle for one press.
        if (!event.key.repeat) input.action = iaToggleFullScreen;
      } else if (const char key = ControlCharacter(event.key.keysym.sym)) {
        input.action = iaKeys;
        input.keys = key;
      }
      break;
    default:
      break;
  }
  return input;
}

}  // namespace platform
