#pragma once
// Headless runs: the show on the virtual clock, its frames saved as PNGs at chosen ticks or
// piped, with the music rendered on the same clock, into a video.

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <sys/types.h>

#include "app/options.h"

namespace audio {
class OfflineMptPlayer;
}

namespace app {

class Tmainform;

class TCapture {
 public:
  // Hooks into the form's viewer; throws std::runtime_error when an output cannot be opened.
  TCapture(Tmainform& form, const TOptions& options, audio::OfflineMptPlayer& player);
  ~TCapture();
  TCapture(const TCapture&) = delete;
  TCapture& operator=(const TCapture&) = delete;

  // Completes the video (muxes the music in); call after the run. Throws on failure.
  void Finish();
  int FramesWritten() const { return framesWritten_; }

 private:
  void AfterRender();
  void SavePNG(int tick);
  void AppendVideoFrames();

  Tmainform& form_;
  TOptions options_;
  audio::OfflineMptPlayer& player_;
  std::set<int> saved_;
  bool stopRequested_ = false;

  // Recording.
  FILE* video_ = nullptr;  // ffmpeg's standard input
  pid_t encoder_ = -1;
  FILE* audio_ = nullptr;
  std::string videoTemp_;
  std::string audioTemp_;
  int framesWritten_ = 0;
  double videoStart_ = 0.0;  // the clock's time at the first frame
};

}  // namespace app
