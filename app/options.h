#pragma once
// The command line. With no arguments the intro runs exactly as scripted; everything here is
// an addition for watching in a window, replaying a show, rendering it without a display, or
// measuring it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace app {

// An output size in pixels, as `--size WxH` gives it.
struct TOutputSize {
  int width = 0;
  int height = 0;
  bool operator==(const TOutputSize&) const = default;
};

struct TOptions {
  // Viewing.
  bool window = false;                  // a window instead of the mode switch
  bool desktop = false;                 // full screen at the desktop's own mode, no switch
  std::optional<TOutputSize> size;      // the window's, capture's or video's size
  std::optional<std::uint32_t> seed;    // replay: the generator's seed instead of the clock's
  bool strictFrames = false;            // one animation step per rendered frame, however late
  int fromTick = 0;                     // start the show at this tick, its state as it is there
  int randomAtTick = -1;                // press space at this tick (-1: never)
  bool fullParticles = false;           // no reduced-resolution pass for large fountains

  // Capture and recording. Paths are absolute once ResolvePaths has run.
  std::string captureDir;               // headless: PNG frames at these ticks into this folder
  std::set<int> captureTicks;
  std::string recordPath;               // headless: the show as a video file, or its music
  std::string ffmpegProgram;            // the encoder --record runs ("": ffmpeg on the PATH)
  int untilTick = -1;                   // headless runs end at this tick (-1: default)
  // Headless: the frames [fromFrame, untilFrame) of the show, counted from its start at 60 a
  // second, instead of a range of ticks (-1: not asked).
  long long fromFrame = -1;
  long long untilFrame = -1;
  // The video's encoding: without music, x264's quality (0 lossless), preset and threads.
  bool noAudio = false;
  int videoQuality = 20;
  std::string videoPreset = "ultrafast";
  int videoThreads = 1;
  std::string digestsPath;              // headless: a line per frame with its pixels' digest
  bool overwrite = false;               // an existing video or PNG may be replaced

  // Diagnostics.
  bool benchmark = false;               // time every frame of the scripted show, per act
  bool byObject = false;                // with benchmark: each object under the root as well
  bool help = false;
  bool version = false;

  // Rendered offscreen on the virtual clock rather than shown.
  bool Headless() const {
    return !captureDir.empty() || !recordPath.empty() || (benchmark && !window);
  }
  // The tick at which a headless run stops by itself (with --frames, none).
  int EndTick() const;
  bool StartsPartWay() const { return fromTick > 0 || fromFrame > 0; }
  // A recording that needs no pictures (the music alone: a .wav or .flac), rendered without
  // drawing.
  bool MusicOnly() const;
};

// Captures and recordings show the show at this many frames a second of its virtual time.
constexpr int kFramesPerSecond = 60;

// Throws std::invalid_argument with a message naming the bad argument. Paths stay as given.
TOptions ParseOptions(const std::vector<std::string>& args);

// Makes every path the options name absolute against `folder`, the one the program was
// started in. The start-up enters the program's own folder (its data is found from there),
// where a relative path would name another place, so main calls this first. An option that
// names a file or folder is marked as such in the option table, which is all it takes for
// it to be resolved here too. An empty `folder` (the caller's was removed) leaves only absolute
// paths usable: throws std::runtime_error naming the option of a relative one.
void ResolvePaths(TOptions& options, const std::filesystem::path& folder);
std::string UsageText();

}  // namespace app
