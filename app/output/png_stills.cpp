/*
 * Saves the picture of each requested tick as a PNG file of its own. The constructor makes the
 * folder and tries every path; Take then picks the frames whose tick is wanted, turns the picture
 * over, encodes and publishes it, and tells the log. Since each still is complete when Take
 * returns, an interrupted run has nothing left to close or undo.
 */
#include "app/output/png_stills.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/assert.h"
#include "platform/os/output_file.h"
#include "platform/png_codec.h"

namespace app {
namespace {

// A capture spanning at least this many ticks reports progress as a recording does.
constexpr double kLongCaptureTicks = 30;

}  // namespace

TPngStills::TPngStills(std::string label, std::string folder, const std::set<int>& ticks,
                       bool overwrite)
    : TFrameSink(std::move(label)), folder_(std::move(folder)), ticks_(ticks),
      overwrite_(overwrite) {
  std::error_code error;
  // A folder that is already there is no error.
  std::filesystem::create_directories(folder_, error);
  if (error) throw std::runtime_error("cannot make the folder " + folder_ + ": " + error.message());
  // An unwritable folder or a file not to be replaced is found now rather than after
  // rendering up to its tick.
  for (int tick : ticks_) platform::os::TOutputFile probe(PathOf(tick), overwrite_);
}

bool TPngStills::ShowsProgress(double ticks) const { return ticks >= kLongCaptureTicks; }

std::string TPngStills::PathOf(int tick) const {
  char name[32];
  // Padded to three digits, and longer when needed: tick 7 gives tick007.png, tick 1234 gives
  // tick1234.png.
  std::snprintf(name, sizeof(name), "tick%03d.png", tick);
  return (std::filesystem::path(folder_) / name).string();
}

bool TPngStills::Add(const TFrame& frame) {
  Take(frame);
  return true;
}

void TPngStills::Take(const TFrame& frame) {
  // Several frames may show the same tick; the first one is saved and the others are passed over.
  if (!ticks_.count(frame.tick) || saved_.count(frame.tick)) return;
  INTRO_ASSERT(log_ && frame.pixels, "TPngStills: a still needs the run's log and its picture");
  saved_.insert(frame.tick);
  const std::string path = PathOf(frame.tick);
  const std::size_t row = static_cast<std::size_t>(frame.width) * 4;
  bottomUp_.resize(row * frame.height);
  frame.pixels->ReadBottomUp(platform::poRGBA, bottomUp_.data());
  std::vector<std::uint8_t> topDown(bottomUp_.size());
  for (int y = 0; y < frame.height; ++y) {
    // The frame comes bottom row first and the encoder is given the top row first: at a height of
    // 1080, row 0 is copied from row 1079.
    std::memcpy(&topDown[y * row], &bottomUp_[(frame.height - 1 - y) * row], row);
  }
  const auto png = platform::EncodePNG(frame.width, frame.height, topDown);
  if (png.empty()) throw std::runtime_error("cannot encode " + path);
  // The name is taken only by a picture that has been encoded and written in full.
  platform::os::TOutputFile file(path, overwrite_);
  file.Write(png.data(), png.size());
  file.Publish();
  log_->Line(Label() + ": tick " + std::to_string(frame.tick) + " -> " + path);
}

std::string TPngStills::Abandon(const TInterruption& interruption) {
  return interruption.Heading(Label()) + "; the frames saved so far stay";
}

std::unique_ptr<TFrameSink> MakePngStills(const TOutputRow& row, const TOptions& options) {
  return std::make_unique<TPngStills>(row.label, options.captureDir, options.captureTicks,
                                      options.overwrite);
}

}  // namespace app
