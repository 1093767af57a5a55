#include "platform/presentation/gl_window.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace platform {

TGLWindow::TGLWindow(int x, int y, TPixelSize size, std::uint32_t flags) {
  // Focus loss does nothing: a newer SDL must not start minimising the show.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window_ = SDL_CreateWindow("Pelmit", x, y, size.width, size.height, flags | SDL_WINDOW_OPENGL);
  if (!window_) {
    throw std::runtime_error("cannot open a window of " + std::to_string(size.width) + " x " +
                             std::to_string(size.height) + ": " + SDL_GetError());
  }
}

TGLWindow::~TGLWindow() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  // Destroying a full-screen window gives the desktop its own mode back.
  SDL_DestroyWindow(window_);
}

void TGLWindow::CreateContext() {
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    throw std::runtime_error(std::string("Failed to create RenderingContext: ") + SDL_GetError());
  }
}

TPixelSize TGLWindow::DrawableSize() const {
  TPixelSize size;
  SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
  return size;
}

void TGLWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace platform
