#include "platform/offscreen_context.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

#include "platform/gl.h"
#include "platform/gl_handles.h"
#include "platform/read_back.h"

namespace platform {

TGLOffscreenContext::TGLOffscreenContext(int width, int height) : width_(width), height_(height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("offscreen context: no video: ") + SDL_GetError());
  }
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  window_ = SDL_CreateWindow("offscreen", 0, 0, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error(std::string("offscreen context: no window: ") + SDL_GetError());
  }
  context_ = SDL_GL_CreateContext(static_cast<SDL_Window*>(window_));
  if (!context_) {
    SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error(std::string("offscreen context: no GL context: ") + SDL_GetError());
  }
  OnContextCreated();
  glViewport(0, 0, width, height);
}

TGLOffscreenContext::~TGLOffscreenContext() {
  OnContextDestroyed();
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<std::uint8_t> TGLOffscreenContext::ReadPixels() const {
  return ReadFramebufferRGBA(width_, height_);
}

}  // namespace platform
