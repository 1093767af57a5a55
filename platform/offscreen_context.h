#pragma once
// A GL context without a visible window, for tests, benchmarks and headless captures. Under
// SDL's offscreen video driver it needs no display at all.

#include <cstdint>
#include <vector>

namespace platform {

class TGLOffscreenContext {
 public:
  // Throws std::runtime_error saying why when no context can be made.
  TGLOffscreenContext(int width, int height);
  ~TGLOffscreenContext();
  TGLOffscreenContext(const TGLOffscreenContext&) = delete;
  TGLOffscreenContext& operator=(const TGLOffscreenContext&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The default framebuffer as RGBA bytes, top row first (finishes rendering first).
  std::vector<std::uint8_t> ReadPixels() const;

 private:
  int width_;
  int height_;
  void* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace platform
