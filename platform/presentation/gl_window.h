#pragma once
// A window of the window system with a GL context in it, released together.

#include <cstdint>

#include "platform/output_frame.h"

struct SDL_Window;

namespace platform {

class TGLWindow {
 public:
  // At x, y (SDL's place values included) with SDL's window flags besides its GL one. Throws
  // std::runtime_error naming the size and why when the window cannot be made.
  TGLWindow(int x, int y, TPixelSize size, std::uint32_t flags);
  ~TGLWindow();
  TGLWindow(const TGLWindow&) = delete;
  TGLWindow& operator=(const TGLWindow&) = delete;

  // Makes the GL context, current from then on; throws saying why when it cannot.
  void CreateContext();

  SDL_Window* Handle() const { return window_; }
  TPixelSize DrawableSize() const;
  void Swap();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace platform
