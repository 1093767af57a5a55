#pragma once
// What a headless run writes, seen from the run: each output is a sink that the capture's
// drive hands the frames of the range to, one by one in order, and then finishes, or abandons
// when the run was interrupted. A sink checks its place when it is made, before anything is
// rendered, and leaves nothing behind when it is destroyed unfinished (an error ended the
// run). Errors it meets are std::runtime_error naming the file and why; the drive puts the
// sink's label in front.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "app/options.h"
#include "audio/mod_player.h"
#include "platform/read_back.h"

namespace app {

// A frame's audio block: the stereo sample frames of its 1/60 s at the players' mixing rate.
constexpr int kAudioRate = audio::kMixFrequency;
constexpr int kAudioBlockFrames = kAudioRate / kFramesPerSecond;  // 735

// The picture of a frame just drawn, read back only by the sinks that want it.
class TFramePixels {
 public:
  virtual ~TFramePixels() = default;
  // width x height x BytesPerPixel(order) bytes into `out`, bottom row first, in `order`.
  virtual void ReadBottomUp(platform::TPixelOrder order, std::uint8_t* out) const = 0;
};

struct TFrame {
  long long index = 0;  // counted from the show's start, at kFramesPerSecond
  int tick = 0;         // the show's tick it shows
  int width = 0;
  int height = 0;
  // Null when no sink needs pictures: nothing was drawn then.
  const TFramePixels* pixels = nullptr;
  // Its audio block, interleaved stereo, when a sink needs music (else null and 0 frames).
  const float* audio = nullptr;
  std::size_t audioFrames = 0;
};

// What a sink needs of each frame.
struct TSinkNeeds {
  bool pictures = true;
  bool music = false;
};

// Where a sink's lines go while the run goes on: on a line of their own after the progress.
class TRunLog {
 public:
  virtual ~TRunLog() = default;
  virtual void Line(const std::string& text) = 0;
};

// How an interrupted run was stopped, for the line that says what became of an output.
struct TInterruption {
  std::string by;     // the request's name ("SIGINT")
  std::string at;     // where the run was when it was heard: "tick 12" or "frame 720"
  std::string start;  // where the range starts, counted the same way: "tick 4"

  // "record: interrupted by SIGINT at tick 12"
  std::string Heading(const std::string& label) const {
    return label + ": interrupted by " + by + " at " + at;
  }
  // The heading, and that the part recorded was kept: "...; the 3.5 s recorded are in PATH".
  std::string Kept(const std::string& label, double seconds, const std::string& path) const {
    char said[32];
    std::snprintf(said, sizeof said, "%.1f", seconds);
    return Heading(label) + "; the " + said + " s recorded are in " + path;
  }
};

class TFrameSink {
 public:
  virtual ~TFrameSink() = default;
  TFrameSink(const TFrameSink&) = delete;
  TFrameSink& operator=(const TFrameSink&) = delete;

  // The word its messages start with ("record").
  const std::string& Label() const { return label_; }
  virtual TSinkNeeds Needs() const = 0;
  // Whether a run of `ticks` ticks that this sink leads shows its progress.
  virtual bool ShowsProgress(double /*ticks*/) const { return true; }

  // Before the first frame.
  virtual void Open(TRunLog& /*log*/) {}
  // Each frame of the range, once, in order. False once it takes no more: the run stops and
  // Finish says why.
  virtual bool Add(const TFrame& frame) = 0;
  // The frame after the range's last: the next range's first, so it is no frame of this
  // range's outputs, but a still of its tick may be taken.
  virtual void AddFollowing(const TFrame& /*frame*/) {}
  // Completes the output of a run that reached its end; returns the line that reports it
  // ("" for none).
  virtual std::string Finish() = 0;
  // Ends the output of an interrupted run: keeps what is whole where that replaces no file,
  // and returns the line that says what became of it ("" for none).
  virtual std::string Abandon(const TInterruption& interruption) = 0;

 protected:
  explicit TFrameSink(std::string label) : label_(std::move(label)) {}

 private:
  std::string label_;
};

}  // namespace app
