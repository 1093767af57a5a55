#pragma once
// A GL context without a visible window, for tests, benchmarks and headless captures. Under
// SDL's offscreen video driver it needs no display at all.

#include <cstdint>
#include <string>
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

// Reads back the current framebuffer's w x h pixels as RGBA, top row first.
std::vector<std::uint8_t> ReadFramebufferRGBA(int width, int height);

// The layouts the current framebuffer is read back in: four bytes a pixel in either order, or
// three without the alpha, which a video encoder that ignores alpha takes for a quarter less.
enum TPixelOrder { poRGBA, poBGRA, poRGB };
int BytesPerPixel(TPixelOrder order);

// Reads the current framebuffer's w x h pixels into `out` (w * h * BytesPerPixel(order) bytes)
// bottom row first, as GL keeps them: no flip on our side, for a consumer that can turn the
// picture over itself (a video encoder can).
void ReadFramebufferBottomUp(int width, int height, TPixelOrder order, std::uint8_t* out);

// RGBA pixels (top row first) as the bytes of a PNG file; empty if they cannot be encoded.
std::vector<std::uint8_t> EncodePNG(int width, int height, const std::vector<std::uint8_t>& rgba);
// Writes RGBA pixels (top row first) as a PNG; false when any byte could not be written
// (errno then says why).
bool WritePNG(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba);
// Reads a PNG as RGBA (top row first); empty pixels when unreadable.
std::vector<std::uint8_t> ReadPNG(const std::string& path, int& width, int& height);

}  // namespace platform
