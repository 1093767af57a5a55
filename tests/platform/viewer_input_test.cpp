// What the window system's events mean to the viewer.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/presentation/viewer_input.h"

namespace {

using platform::TInputAction;

// Builds SDL events by hand and checks what TranslateInput makes of each, so no window or event
// queue is needed. The small builders fill in the event type and the fields a case depends on; the
// table in the test pairs each event with the action and the key text expected from it. Printable
// characters are expected from text events and control keys such as Esc from key presses, so one
// keystroke is not counted twice.
SDL_Event Quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return e;
}

SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event Text(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The copy stops one byte short of the array. For a shorter text strncpy fills the rest of that
  // span with zeros, so "aZ " arrives with its terminator.
  std::strncpy(e.text.text, text, sizeof e.text.text - 1);
  return e;
}

// The defaults make a first press without modifiers; a repeat of 1 stands for the events sent
// while a key stays down.
SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

TEST(ViewerInput, EventsMeanWhatTheViewerDoes) {
  struct TCase {
    const char* label;
    SDL_Event event;
    TInputAction action;
    std::string keys;
  };
  const std::vector<TCase> cases = {
      {"the system asks to quit", Quit(), platform::iaClose, ""},
      {"the window is closed", Window(SDL_WINDOWEVENT_CLOSE), platform::iaClose, ""},
      {"the window is exposed", Window(SDL_WINDOWEVENT_EXPOSED), platform::iaRepaint, ""},
      {"the window is resized", Window(SDL_WINDOWEVENT_SIZE_CHANGED), platform::iaRepaint, ""},
      {"the window is moved", Window(SDL_WINDOWEVENT_MOVED), platform::iaNone, ""},
      {"text typed", Text("aZ "), platform::iaKeys, "aZ "},
      // "é" in UTF-8 is two bytes of 0x80 or more: the show's keys are 7-bit.
      {"text with a character beyond 7 bits", Text("x\xc3\xa9y"), platform::iaKeys, "xy"},
      {"text of such characters only", Text("\xc3\xa9"), platform::iaNone, ""},
      {"Esc", Key(SDLK_ESCAPE), platform::iaKeys, "\x1b"},
      {"Enter", Key(SDLK_RETURN), platform::iaKeys, "\r"},
      {"Enter on the keypad", Key(SDLK_KP_ENTER), platform::iaKeys, "\r"},
      {"Backspace", Key(SDLK_BACKSPACE), platform::iaKeys, "\b"},
      {"Tab", Key(SDLK_TAB), platform::iaKeys, "\t"},
      {"a letter's key: its text event brings it", Key(SDLK_a), platform::iaNone, ""},
      {"Alt+Enter", Key(SDLK_RETURN, KMOD_LALT), platform::iaToggleFullScreen, ""},
      {"right Alt+Enter", Key(SDLK_RETURN, KMOD_RALT), platform::iaToggleFullScreen, ""},
      {"Alt+Enter on the keypad", Key(SDLK_KP_ENTER, KMOD_LALT), platform::iaToggleFullScreen,
       ""},
      {"Alt+Enter held: its repeats", Key(SDLK_RETURN, KMOD_LALT, 1), platform::iaNone, ""},
      {"Alt+Esc", Key(SDLK_ESCAPE, KMOD_LALT), platform::iaKeys, "\x1b"},
  };
  for (const TCase& c : cases) {
    const platform::TViewerInput input = platform::TranslateInput(c.event);
    // Both fields are checked in each row, so an action without text, such as iaToggleFullScreen,
    // must also leave keys empty.
    EXPECT_EQ(input.action, c.action) << c.label;
    EXPECT_EQ(input.keys, c.keys) << c.label;
  }
}

}  // namespace
