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

TProgress::TProgress(std::string label, double first, double last, FILE* out, bool inPlace,
                     TNow now)
    : label_(std::move(label)), first_(first), last_(last), out_(out), inPlace_(inPlace),
      now_(std::move(now)) {}

std::string TProgress::Line(const std::string& label, double showTime, double first, double last,
                            double framesPerSecond, double secondsLeft) {
  const double span = std::max(last - first, 1e-9);
  const double done = std::clamp(showTime - first, 0.0, span);
  const int percent = static_cast<int>(std::floor(100.0 * done / span + 1e-9));
  char text[160];
  std::snprintf(text, sizeof(text), "%s: tick %d of %d (%d%%), %.1f frames/s, %s left",
                label.c_str(), static_cast<int>(std::floor(done + 1e-9)),
                static_cast<int>(std::lround(span)), percent, framesPerSecond,
                Duration(secondsLeft).c_str());
  return text;
}

void TProgress::Frame(double showTime) {
  const auto now = now_();
  // The rate counts from the first frame on: loading the show is no part of it.
  if (frames_++ == 0) {
    start_ = lastShown_ = now;
    startShowTime_ = std::clamp(showTime, first_, last_);
    return;
  }
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  const double span = std::max(last_ - first_, 1e-9);
  const double done = std::clamp(showTime - first_, 0.0, span);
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
  const std::string line = Line(label_, showTime, first_, last_, fps, left);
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
