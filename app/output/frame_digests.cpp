#include "app/output/frame_digests.h"

#include <xxhash.h>

#include <cinttypes>
#include <cstdio>

#include "platform/offscreen_context.h"

namespace app {

TFrameDigests::TFrameDigests(const std::string& path, bool overwrite) : file_(path, overwrite) {}

std::string TFrameDigests::Line(long long frame, int tick, const std::uint8_t* pixels,
                                std::size_t size) {
  char line[64];
  std::snprintf(line, sizeof line, "%lld %d %016" PRIx64, frame, tick,
                static_cast<std::uint64_t>(XXH3_64bits(pixels, size)));
  return line;
}

void TFrameDigests::Add(long long frame, int tick, int width, int height) {
  pixels_.resize(static_cast<std::size_t>(width) * height * 4);
  // In one byte order whatever the framebuffer's, so that any machine gives the same line.
  platform::ReadFramebufferBottomUp(width, height, platform::poRGBA, pixels_.data());
  const std::string line = Line(frame, tick, pixels_.data(), pixels_.size()) + "\n";
  file_.Write(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
}

}  // namespace app
