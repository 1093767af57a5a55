#pragma once
// Progress of a long headless run on standard error: ticks done of the total, percent,
// frames rendered per second and the time left. On a terminal one line is rewritten in
// place; elsewhere (a log, a pipe) a plain line is added every few percent.

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace app {

// A duration for people: "4:05", or with hours "1:15:00" (rounded to the second, never
// negative).
std::string Duration(double seconds);

class TProgress {
 public:
  using TNow = std::function<std::chrono::steady_clock::time_point()>;

  // `label` starts every line ("record"); the run covers show time [first, last) in seconds.
  TProgress(std::string label, double first, double last, FILE* out, bool inPlace,
            TNow now = std::chrono::steady_clock::now);

  // Called once per rendered frame with the show time it showed; the first frame starts the
  // count and shows nothing yet.
  void Frame(double showTime);
  // Ends the in-place line so that what follows starts on a line of its own.
  void Close();

  // The text of one report (without line ending).
  static std::string Line(const std::string& label, double showTime, double first, double last,
                          double framesPerSecond, double secondsLeft);

 private:
  std::string label_;
  double first_;
  double last_;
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
