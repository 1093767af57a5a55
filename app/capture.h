#pragma once
// Headless runs: the show on the virtual clock, each frame of the range handed to the outputs
// asked for (the frame sinks of app/output/), progress on standard error, and an interrupted
// run that keeps what it made whole.

#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/output/frame_sink.h"
#include "platform/listeners.h"
#include "platform/os/interrupt.h"

namespace audio {
class OfflineMptPlayer;
}

namespace show {
class Tmainform;
}

namespace app {

class TProgress;

class TCapture {
 public:
  // Hooks into the form's viewer and opens the sinks (MakeSinks gives those the options ask
  // for, in the order that says which of them speaks for the run). Without a sink that needs
  // pictures nothing is drawn.
  TCapture(show::Tmainform& form, const TOptions& options, audio::OfflineMptPlayer& player,
           std::vector<std::unique_ptr<TFrameSink>> sinks);
  ~TCapture();
  TCapture(const TCapture&) = delete;
  TCapture& operator=(const TCapture&) = delete;

  // Completes the run after the show stopped: finishes each sink, or abandons it when the run
  // was interrupted, and prints the first sink's line that has one. Returns the exit status
  // (128 + the signal's number for an interrupted run); throws naming the sink's file and why
  // when one cannot be completed.
  int Finish();

 private:
  class TFramebuffer;
  class TLog;

  // Whether a signal asked the run to stop; notes which and when, and stops it.
  bool Interrupted();
  TInterruption Interruption() const;
  void AfterRender();
  // After each frame's animation step, shown or not: the seek to --from reports its progress
  // and hears a Ctrl-C.
  void AfterSeekStep();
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

  show::Tmainform& form_;
  TOptions options_;
  audio::OfflineMptPlayer& player_;
  std::vector<std::unique_ptr<TFrameSink>> sinks_;
  TSinkNeeds needs_{false, false};  // of all the sinks together
  std::unique_ptr<TFramebuffer> pixels_;
  std::unique_ptr<TLog> log_;
  std::unique_ptr<TProgress> progress_;
  std::unique_ptr<TProgress> seekProgress_;  // while the show goes to --from
  std::unique_ptr<platform::os::TInterruptWatch> interruption_;
  std::vector<float> audio_;
  bool stopRequested_ = false;
  int interruptedBy_ = 0;
  std::string interruptedAt_;  // "tick 12" or "frame 720"
  platform::TListenerHandle afterRender_;  // last: removed before the outputs go
};

}  // namespace app
