/*
 * Turns each frame passed to Add into one line of text, going through a pixel buffer that is
 * reused from frame to frame. The lines reach their file as they come, but it is published only in
 * Finish or Abandon, so a run that ends in neither publishes nothing.
 */
#include "app/output/frame_digests.h"

#include <xxhash.h>

#include <cinttypes>
#include <cstdio>

#include "platform/assert.h"

namespace app {

TFrameDigests::TFrameDigests(std::string label, const std::string& path, bool overwrite)
    : TFrameSink(std::move(label)), file_(path, overwrite) {}

std::string TFrameDigests::Line(long long frame, int tick, const std::uint8_t* pixels,
                                std::size_t size) {
  // The longest line fits: 20 characters of index, 11 of tick, 16 hex digits, two spaces and the
  // terminator make 50.
  char line[64];
  std::snprintf(line, sizeof line, "%lld %d %016" PRIx64, frame, tick,
                static_cast<std::uint64_t>(XXH3_64bits(pixels, size)));
  return line;
}

bool TFrameDigests::Add(const TFrame& frame) {
  INTRO_ASSERT(frame.pixels, "TFrameDigests: a digest needs the frame's picture");
  // Four bytes a pixel, so 1920 x 1080 takes 8,294,400.
  pixels_.resize(static_cast<std::size_t>(frame.width) * frame.height * 4);
  // In one byte order whatever the framebuffer's, so that any machine gives the same line.
  frame.pixels->ReadBottomUp(platform::poRGBA, pixels_.data());
  const std::string line = Line(frame.index, frame.tick, pixels_.data(), pixels_.size()) + "\n";
  file_.Write(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
  return true;
}

std::string TFrameDigests::Finish() {
  file_.Publish();
  return "";
}

std::string TFrameDigests::Abandon(const TInterruption&) {
  if (!file_.Replaces()) file_.Publish();
  return "";
}

std::unique_ptr<TFrameSink> MakeFrameDigests(const TOutputRow& row, const TOptions& options) {
  return std::make_unique<TFrameDigests>(row.label, options.digestsPath, options.overwrite);
}

}  // namespace app
