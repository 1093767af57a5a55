/*
 * Makes a GL context on a hidden SDL window and carries pixels between the framebuffer, memory and
 * PNG files. The constructor acquires video, window and context in that order, and the destructor
 * releases them in reverse. The read-back functions work on whichever context is current, so they
 * need one on the calling thread. Pixels travel as unpadded rows, top row first, except in
 * ReadFramebufferBottomUp.
 */
#include "platform/offscreen_context.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/gl.h"
#include "platform/gl_handles.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_image.h>

namespace platform {

TGLOffscreenContext::TGLOffscreenContext(int width, int height) : width_(width), height_(height) {
  // A constructor that throws gets no destructor call, so each failure below releases by hand what
  // was already acquired.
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
  // SDL_GL_CreateContext has made the new context current, which the GL call below needs.
  OnContextCreated();
  glViewport(0, 0, width, height);
}

TGLOffscreenContext::~TGLOffscreenContext() {
  // Runs while the context still exists, before SDL deletes it.
  OnContextDestroyed();
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<std::uint8_t> TGLOffscreenContext::ReadPixels() const {
  return ReadFramebufferRGBA(width_, height_);
}

std::vector<std::uint8_t> ReadFramebufferRGBA(int width, int height) {
  glFinish();
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<std::uint8_t> topDown(bottomUp.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // GL delivers the bottom row first: with height 4, output row 0 is copied from row 3 and row 3
  // from row 0.
  for (int y = 0; y < height; ++y) {
    std::memcpy(&topDown[static_cast<std::size_t>(y) * row],
                &bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row);
  }
  return topDown;
}

int BytesPerPixel(TPixelOrder order) { return order == poRGB ? 3 : 4; }

void ReadFramebufferBottomUp(int width, int height, TPixelOrder order, std::uint8_t* out) {
  // Indexed by TPixelOrder, so the entries must keep the enum's order.
  static constexpr GLenum kFormats[] = {GL_RGBA, GL_BGRA, GL_RGB};
  // RGB rows need this: 5 pixels take 15 bytes, and GL's default alignment of 4 would start rows
  // 16 bytes apart, more than `out` is sized for.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, kFormats[order], GL_UNSIGNED_BYTE, out);
}

std::vector<std::uint8_t> EncodePNG(int width, int height, const std::vector<std::uint8_t>& rgba) {
  int size = 0;
  unsigned char* png = stbi_write_png_to_mem(rgba.data(), width * 4, width, height, 4, &size);
  if (!png) return {};
  std::vector<std::uint8_t> bytes(png, png + size);
  // The encoder's buffer is its own allocation, released once the bytes are copied.
  STBIW_FREE(png);
  return bytes;
}

bool WritePNG(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
  const std::vector<std::uint8_t> png = EncodePNG(width, height, rgba);
  if (png.empty()) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // A full disk may show only when the buffered bytes go out, at the close.
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}

std::vector<std::uint8_t> ReadPNG(const std::string& path, int& width, int& height) {
  int channels = 0;
  // Asking for 4 channels makes stb convert to RGBA whatever the file holds; `channels` only
  // receives the file's own count.
  stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!data) {
    width = height = 0;
    return {};
  }
  std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(data);
  return pixels;
}

}  // namespace platform
