#pragma once
// Headless runs: the show on the virtual clock, its frames saved as PNGs at chosen ticks or,
// with the music rendered on the same clock, recorded as a video; progress on standard error,
// and an interrupted run keeps what it made whole.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/os/interrupt.h"

namespace audio {
class OfflineMptPlayer;
}

namespace app {

class Tmainform;
class TFrameDigests;
class TMusicFile;
class TPngCapture;
class TProgress;
class TVideoRecorder;

class TCapture {
 public:
  // Hooks into the form's viewer. Checks every output place first and throws
  // std::runtime_error naming it and why when one cannot be written.
  TCapture(Tmainform& form, const TOptions& options, audio::OfflineMptPlayer& player);
  ~TCapture();
  TCapture(const TCapture&) = delete;
  TCapture& operator=(const TCapture&) = delete;

  // Completes the run after the show stopped: the video gets its name once checked whole.
  // Returns the exit status (128 + the signal's number for an interrupted run); throws
  // naming the file and why when the video cannot be made.
  int Finish();

 private:
  // Whether a signal asked the run to stop; notes which and when, and stops it.
  bool Interrupted();
  void AfterRender();
  // After each frame's animation step, shown or not: the seek to --from reports its progress
  // and hears a Ctrl-C.
  void AfterSeekStep();
  void AppendVideoFrame();
  void AppendMusic();
  // Finish for the music alone.
  int FinishMusic(int signal);
  // The frame being rendered, counted from the show's start: the grid's step.
  long long FrameIndex() const;
  // Whether the range was given in frames (--frames) rather than ticks; its unit's name, and
  // the tick or frame being rendered in it, for what the run tells its user.
  bool CountsFrames() const;
  std::string Unit() const;
  long long Reached() const;
  // Whether the frame being rendered is at or past the range's first, or its end.
  bool Started() const;
  bool Ended() const;
  void Stop();

  Tmainform& form_;
  TOptions options_;
  audio::OfflineMptPlayer& player_;
  std::unique_ptr<TPngCapture> png_;
  std::unique_ptr<TVideoRecorder> recorder_;
  std::unique_ptr<TFrameDigests> digests_;
  std::unique_ptr<TMusicFile> musicFile_;  // the music alone, instead of a video
  std::unique_ptr<TProgress> progress_;
  std::unique_ptr<TProgress> seekProgress_;  // while the show goes to --from
  std::unique_ptr<platform::os::TInterruptWatch> interruption_;
  std::set<int> saved_;
  std::vector<float> music_;
  bool stopRequested_ = false;
  int interruptedBy_ = 0;
  std::string interruptedAt_;  // "tick 12" or "frame 720"
};

}  // namespace app
