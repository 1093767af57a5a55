/*
 * Converts between RGBA pixels in memory and PNG data through the stb libraries, copying their
 * buffers into vectors so that callers have nothing to free.
 */
#include "platform/png_codec.h"

#include <cstdio>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_image.h>

namespace platform {

std::vector<std::uint8_t> EncodePNG(int width, int height, const std::vector<std::uint8_t>& rgba) {
  int size = 0;
  // The stride of width * 4 means rows packed without padding; rgba must hold width * height * 4
  // bytes, as its size is not checked here.
  unsigned char* png = stbi_write_png_to_mem(rgba.data(), width * 4, width, height, 4, &size);
  if (!png) return {};
  std::vector<std::uint8_t> bytes(png, png + size);
  STBIW_FREE(png);
  return bytes;
}

bool WritePNG(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
  const std::vector<std::uint8_t> png = EncodePNG(width, height, rgba);
  if (png.empty()) return false;
  // Opened only after encoding has succeeded, since "wb" empties an existing file.
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // A full disk may show only when the buffered bytes go out, at the close.
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}

std::vector<std::uint8_t> ReadPNG(const std::string& path, int& width, int& height) {
  int channels = 0;
  // The final 4 makes stb return RGBA whatever channels the file stores.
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
