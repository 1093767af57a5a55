#include "app/progress.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

// Lines of their own come this many percent apart; an in-place line is rewritten at most
// this often.
constexpr int kPercentStep = 5;
constexpr auto kInPlacePeriod = std::chrono::milliseconds(250);

}  // namespace

std::string Duration(double seconds) {
  const long whole = std::lround(std::max(0.0, seconds));
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof(text), "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(text, sizeof(text), "%ld:%02ld", whole / 60, whole % 60);
  }
  return text;
}

TProgress::TProgress(std::string label, TProgressRange range, FILE* out, bool inPlace, TNow now)
    : label_(std::move(label)),
      range_(std::move(range)),
      out_(out),
      inPlace_(inPlace),
      now_(std::move(now)) {}

std::string TProgress::Line(const std::string& label, const TProgressRange& range, double showTime,
                            long long reached, double framesPerSecond, double secondsLeft) {
  const double span = std::max(range.lastTime - range.firstTime, 1e-9);
  const double done = std::clamp(showTime - range.firstTime, 0.0, span);
  const int percent = static_cast<int>(std::floor(100.0 * done / span + 1e-9));
  // A range from the start reads as so far of the whole; one from later on names its ends.
  const std::string of = range.first > 0
                             ? std::to_string(range.first) + "-" + std::to_string(range.last)
                             : std::to_string(range.last);
  char text[200];
  std::snprintf(text, sizeof(text), "%s: %s %lld of %s (%d%%), %.1f frames/s, %s left",
                label.c_str(), range.unit.c_str(), std::clamp(reached, range.first, range.last),
                of.c_str(), percent, framesPerSecond, Duration(secondsLeft).c_str());
  return text;
}

void TProgress::Frame(double showTime, long long reached) {
  const auto now = now_();
  // The rate counts from the first frame on: loading the show is no part of it.
  if (frames_++ == 0) {
    start_ = lastShown_ = now;
    startShowTime_ = std::clamp(showTime, range_.firstTime, range_.lastTime);
    return;
  }
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  const double span = std::max(range_.lastTime - range_.firstTime, 1e-9);
  const double done = std::clamp(showTime - range_.firstTime, 0.0, span);
  const bool finished = done >= span - 1e-9;
  const int step = static_cast<int>(std::floor(100.0 * done / span + 1e-9)) / kPercentStep;
  if (inPlace_) {
    if (!finished && now - lastShown_ < kInPlacePeriod) return;
  } else if (step == lastStep_) {
    return;
  }
  lastShown_ = now;
  lastStep_ = step;
  const double fps = elapsed > 0 ? (frames_ - 1) / elapsed : 0.0;
  // Show time goes at the pace of the frames so far, which began at the first frame's time
  // (a run may start a little into its span).
  const double paced = showTime - startShowTime_;
  const double left = paced > 0 ? elapsed * (span - done) / paced : 0.0;
  const std::string line = Line(label_, range_, showTime, reached, fps, left);
  if (inPlace_) {
    std::fprintf(out_, "\r%s\x1b[K", line.c_str());
    lineOpen_ = true;
  } else {
    std::fprintf(out_, "%s\n", line.c_str());
  }
  std::fflush(out_);
}

void TProgress::Close() {
  if (lineOpen_) std::fputc('\n', out_);
  lineOpen_ = false;
  std::fflush(out_);
}

}  // namespace app
