/*
 * Measures a window against the usable area of display 0, less the window's borders, and shrinks
 * and centres it when it does not fit.
 */
#include "platform/presentation/window_fit.h"

#include <SDL.h>

namespace platform {

TPixelSize WindowSizeOnScreen(TPixelSize wanted, TPixelSize borders) {
  SDL_Rect usable{};
  // With no usable area to measure, the wanted size goes through unshrunk.
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return wanted;
  return FitInside(wanted, {usable.w - borders.width, usable.h - borders.height});
}

TPixelSize WindowBorders(SDL_Window* window) {
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);
  return {left + right, top + bottom};
}

bool FitWindowOnScreen(SDL_Window* window, TPixelSize wanted) {
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_Rect usable{};
  // Borders that are all zero count as not told yet, so the window is left alone until a later
  // call.
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0 ||
      top + left + bottom + right == 0 || SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    return false;
  }
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  const TPixelSize fitted = WindowSizeOnScreen(wanted, {left + right, top + bottom});
  if (fitted.width >= w && fitted.height >= h) return true;
  // With a 1920-wide area at x 0, a 1000-wide window and 10-pixel side borders, x becomes 0 + 10 +
  // 900 / 2 = 460, which leaves 450 pixels outside the frame on both sides.
  SDL_SetWindowSize(window, fitted.width, fitted.height);
  // Centred with its frame, which SDL's own centring leaves out.
  SDL_SetWindowPosition(
      window, usable.x + left + (usable.w - fitted.width - left - right) / 2,
      usable.y + top + (usable.h - fitted.height - top - bottom) / 2);
  return true;
}

}  // namespace platform
