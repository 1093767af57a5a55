#pragma once
// Progress of a long headless run on standard error: the tick or frame reached in the range,
// percent, frames rendered per second and the time left. On a terminal one line is rewritten in
// place; elsewhere (a log, a pipe) a plain line is added every few percent.

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace app {

// A duration for people: "4:05", or with hours "1:15:00" (rounded to the second, never
// negative).
std::string Duration(double seconds);

// A run's range as its user gave it, in ticks or in frames, and in show seconds for the pace.
struct TProgressRange {
  std::string unit;       // "tick" or "frame"
  long long first, last;  // in that unit, the last not included
  double firstTime, lastTime;
};

class TProgress {
 public:
  using TNow = std::function<std::chrono::steady_clock::time_point()>;

  // `label` starts every line ("record").
  TProgress(std::string label, TProgressRange range, FILE* out, bool inPlace,
            TNow now = std::chrono::steady_clock::now);

  // Called once per rendered frame with the show time it showed and the tick or frame it
  // belongs to, in the range's unit; the first frame starts the count and shows nothing yet.
  void Frame(double showTime, long long reached);
  // Ends the in-place line so that what follows starts on a line of its own.
  void Close();

  // The text of one report (without line ending): the percent follows the show time, which
  // moves every frame, where a tick would move in steps.
  static std::string Line(const std::string& label, const TProgressRange& range, double showTime,
                          long long reached, double framesPerSecond, double secondsLeft);

 private:
  std::string label_;
  TProgressRange range_;
  FILE* out_;
  bool inPlace_;
  TNow now_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastShown_;
  double startShowTime_ = 0;  // the show time of the first frame, where the rate counts from
  long frames_ = 0;
  int lastStep_ = 0;  // lines of their own come at each further step
  bool lineOpen_ = false;
};

}  // namespace app
