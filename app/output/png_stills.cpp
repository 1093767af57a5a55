#include "app/output/png_stills.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "platform/os/output_file.h"
#include "platform/offscreen_context.h"

namespace app {

TPngCapture::TPngCapture(std::string folder, const std::set<int>& ticks, bool overwrite)
    : folder_(std::move(folder)), overwrite_(overwrite) {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) throw std::runtime_error("cannot make the folder " + folder_ + ": " + error.message());
  // An unwritable folder or a file not to be replaced is found now rather than after
  // rendering up to its tick.
  for (int tick : ticks) platform::os::TOutputFile probe(PathOf(tick), overwrite_);
}

std::string TPngCapture::PathOf(int tick) const {
  char name[32];
  std::snprintf(name, sizeof(name), "tick%03d.png", tick);
  return (std::filesystem::path(folder_) / name).string();
}

std::string TPngCapture::Save(int tick, int width, int height) const {
  const std::string path = PathOf(tick);
  const auto png = platform::EncodePNG(width, height, platform::ReadFramebufferRGBA(width, height));
  if (png.empty()) throw std::runtime_error("cannot encode " + path);
  platform::os::TOutputFile file(path, overwrite_);
  file.Write(png.data(), png.size());
  file.Publish();
  return path;
}

}  // namespace app
