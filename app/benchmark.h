#pragma once
// The timedemo: the time every frame of the scripted show takes, finished before it is
// taken, summed up per act of the show, to see whether a machine keeps up with 60 frames a
// second.

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "app/object_costs.h"
#include "app/options.h"
#include "platform/listeners.h"
#include "show/acts.h"

namespace platform {
class TClock;
}

namespace show {
class Tmainform;
}

namespace app {

// A table's label for the ticks from `first` to `last`; INT_MAX as `last` leaves it open.
std::string TickRange(int first, int last);

// A frame later than this is one a watcher may notice: more than one 60 Hz slot and a fifth.
constexpr double kLateFrameMs = 20.0;

struct TFrameStats {
  std::size_t frames = 0;
  double seconds = 0;      // the frames' times added up
  double median = 0;       // milliseconds
  double p95 = 0;          // nearest rank: no more than 5 % of the frames take longer
  double p99 = 0;          // nearest rank: no more than 1 % of the frames take longer
  double worst = 0;
  double latePercent = 0;  // frames over kLateFrameMs
  double FramesPerSecond() const { return seconds > 0 ? static_cast<double>(frames) / seconds : 0; }
};
TFrameStats Summarise(std::vector<double> milliseconds);

// Frame times in milliseconds, each by the tick on which the frame was drawn.
class TFrameTimes {
 public:
  void Add(int tick, double milliseconds) { frames_.push_back({tick, milliseconds}); }
  // The frames drawn on the ticks from `firstTick` to `lastTick`.
  TFrameStats Summary(int firstTick, int lastTick) const;
  // One row per act with frames in it (frames, frames per second, median, p95 and worst
  // frame time, the share of frames over 20 ms), then the whole run; a line of each one's
  // p99; then frames per second by 20-tick stretch.
  std::string Table() const;

 private:
  struct TFrame {
    int tick;
    double ms;
  };
  std::vector<TFrame> frames_;
};

class TBenchmark {
 public:
  // Times the frames of `form`'s viewer on `wallClock` from its next frame on; with the
  // real window it also ends the show at the options' end tick (a headless run ends there
  // by itself).
  TBenchmark(show::Tmainform& form, const TOptions& options, platform::TClock& wallClock);
  ~TBenchmark();
  TBenchmark(const TBenchmark&) = delete;
  TBenchmark& operator=(const TBenchmark&) = delete;

  const TFrameTimes& Times() const { return times_; }
  // With the options' by-object breakdown, what each object under the root cost; else null.
  const TObjectCosts* ObjectCosts() const { return objectCosts_.get(); }

 private:
  void AfterRender();

  show::Tmainform& form_;
  TOptions options_;
  platform::TClock& wallClock_;
  double lastFrame_ = -1.0;
  bool stopRequested_ = false;
  TFrameTimes times_;
  std::unique_ptr<TObjectCosts> objectCosts_;
  std::unique_ptr<TObjectProbe> probe_;
  platform::TListenerHandle afterRender_;  // last: removed before what it fills goes
};

}  // namespace app
