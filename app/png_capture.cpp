/*
 * Reads the rendered frame back, encodes it as PNG and stores it through TOutputFile, so a failed
 * save leaves no partial picture.
 */
#include "app/png_capture.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "app/output_file.h"
#include "platform/offscreen_context.h"

namespace app {

TPngCapture::TPngCapture(std::string folder) : folder_(std::move(folder)) {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) throw std::runtime_error("cannot make the folder " + folder_ + ": " + error.message());
  // An unwritable folder is found now rather than after rendering up to the first tick.
  TOutputFile probe((std::filesystem::path(folder_) / "tick.png").string());
}

std::string TPngCapture::Save(int tick, int width, int height) const {
  char name[32];
  // Pads to three digits but does not cut: tick 7 gives tick007.png, 1234 gives tick1234.png.
  std::snprintf(name, sizeof(name), "tick%03d.png", tick);
  const std::string path = (std::filesystem::path(folder_) / name).string();
  const auto png = platform::EncodePNG(width, height, platform::ReadFramebufferRGBA(width, height));
  if (png.empty()) throw std::runtime_error("cannot encode " + path);
  TOutputFile file(path);
  file.Write(png.data(), png.size());
  // Without this call the destructor would discard the file when Save returns.
  file.Publish();
  return path;
}

}  // namespace app
