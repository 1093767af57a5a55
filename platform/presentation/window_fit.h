#pragma once
// A window on the desktop keeps the shape it was asked for and fits on the screen with its
// borders.

#include "platform/output_frame.h"

struct SDL_Window;

namespace platform {

// The size wanted, shrunk to the largest of its shape that fits on the screen's usable area
// with these borders.
TPixelSize WindowSizeOnScreen(TPixelSize wanted, TPixelSize borders);
// The borders the window manager framed the window with; 0 x 0 before it has.
TPixelSize WindowBorders(SDL_Window* window);
// Shrinks the window to fit on the screen with its borders, centred with them, where it is
// larger. False while the window manager has not told the borders yet.
bool FitWindowOnScreen(SDL_Window* window, TPixelSize wanted);

}  // namespace platform
