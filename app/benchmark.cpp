/*
 * Collects one time per drawn frame while the show runs and turns the list into text on request. A
 * listener that runs after each render measures from the end of the previous frame to the end of
 * this one and stores the result under the current tick. The table then filters that list again
 * for each act, for the whole run and for each short stretch, and every selection goes through the
 * same statistics.
 */
#include "app/benchmark.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>

#include "show/mainform.h"
#include "platform/clock.h"
#include "platform/fullscreen_viewer.h"
#include "platform/gl.h"

namespace app {
namespace {

constexpr int kStretchTicks = 20;

// The column widths must match those in Heading, or the titles drift off their numbers.
std::string Row(const std::string& ticks, const char* name, const TFrameStats& s) {
  char line[160];
  std::snprintf(line, sizeof line, "%-9s %-27s %7zu %6.1f %7.2f %7.2f %7.2f %6.1f\n",
                ticks.c_str(), name, s.frames, s.FramesPerSecond(),
                s.median, s.p95, s.worst, s.latePercent);
  return line;
}

// The format has eight %s, so a call must pass exactly eight strings.
template <typename... TText>
std::string Heading(const TText*... text) {
  char line[160];
  std::snprintf(line, sizeof line, "%-9s %-27s %7s %6s %7s %7s %7s %6s\n", text...);
  return line;
}

}  // namespace

std::string TickRange(int first, int last) {
  return std::to_string(first) + "-" + (last == INT_MAX ? std::string() : std::to_string(last));
}

// Takes its own copy because it sorts it. An empty list returns all zeros before anything indexes
// into it.
TFrameStats Summarise(std::vector<double> ms) {
  TFrameStats s;
  s.frames = ms.size();
  if (ms.empty()) return s;
  std::sort(ms.begin(), ms.end());
  const std::size_t n = ms.size();
  for (double m : ms) s.seconds += m / 1000;
  s.median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
  // With 50 frames, 0.95 gives ceil(47.5) = 48, so index 47; 0.99 gives ceil(49.5) = 50, the worst
  // frame. As n is at least 1, the index cannot drop below 0.
  const auto rank = [&](double share) {
    return ms[static_cast<std::size_t>(std::ceil(share * static_cast<double>(n))) - 1];
  };
  s.p95 = rank(0.95);
  s.p99 = rank(0.99);
  s.worst = ms.back();
  const auto late = std::count_if(ms.begin(), ms.end(), [](double m) { return m > kLateFrameMs; });
  s.latePercent = 100.0 * static_cast<double>(late) / static_cast<double>(n);
  return s;
}

// Both ends are inclusive, and the frames need not be in tick order.
TFrameStats TFrameTimes::Summary(int firstTick, int lastTick) const {
  std::vector<double> ms;
  for (const TFrame& f : frames_) {
    if (f.tick >= firstTick && f.tick <= lastTick) ms.push_back(f.ms);
  }
  return Summarise(std::move(ms));
}

std::string TFrameTimes::Table() const {
  std::string text = Heading("ticks", "act", "frames", "fps", "median", "p95", "worst", ">20ms") +
                     Heading("", "", "", "", "ms", "ms", "ms", "%");
  int firstTick = INT_MAX;
  int lastTick = INT_MIN;
  for (const TFrame& f : frames_) {
    firstTick = std::min(firstTick, f.tick);
    lastTick = std::max(lastTick, f.tick);
  }
  for (const show::TAct& act : show::ShowActs()) {
    const TFrameStats s = Summary(act.firstTick, act.lastTick);
    if (s.frames == 0) continue;
    // A run started part-way (--from) or ended early covers only part of an act.
    text += Row(TickRange(std::max(act.firstTick, firstTick), std::min(act.lastTick, lastTick)),
                act.name, s);
  }
  // Must come before the tick arithmetic below: without frames, firstTick and lastTick still hold
  // their INT_MAX and INT_MIN starting values.
  if (frames_.empty()) return text + "(no frames)\n";
  text += Row(TickRange(firstTick, lastTick), "whole run", Summary(INT_MIN, INT_MAX));
  // A line of its own, so that the rows keep the columns scripts read.
  text += "p99 ms:";
  for (const show::TAct& act : show::ShowActs()) {
    const TFrameStats s = Summary(act.firstTick, act.lastTick);
    if (s.frames == 0) continue;
    const std::string ticks =
        TickRange(std::max(act.firstTick, firstTick), std::min(act.lastTick, lastTick));
    char cell[48];
    std::snprintf(cell, sizeof cell, " %s %.2f,", ticks.c_str(), s.p99);
    text += cell;
  }
  char whole[40];
  std::snprintf(whole, sizeof whole, " whole run %.2f\n", Summary(INT_MIN, INT_MAX).p99);
  text += whole;

  text += "\nframes per second by " + std::to_string(kStretchTicks) + " ticks:";
  int column = 0;
  // Stretches start on multiples of kStretchTicks: a run from tick 47 starts at 47 - 7 = 40,
  // labelled 40-59 although its first seven ticks have no frames.
  for (int first = firstTick - firstTick % kStretchTicks; first <= lastTick;
       first += kStretchTicks) {
    const TFrameStats s = Summary(first, first + kStretchTicks - 1);
    if (s.frames == 0) continue;
    char cell[40];
    // Every fifth cell starts a new line; skipped stretches do not advance the column.
    std::snprintf(cell, sizeof cell, "%s%3d-%-3d %5.1f", column++ % 5 ? "   " : "\n  ", first,
                  first + kStretchTicks - 1, s.FramesPerSecond());
    text += cell;
  }
  return text + "\n";
}

TBenchmark::TBenchmark(show::Tmainform& form, const TOptions& options, platform::TClock& wallClock)
    : form_(form), options_(options), wallClock_(wallClock) {
  afterRender_ = form_.GLFullScreenViewer1->AddAfterRenderListener([this] { AfterRender(); });
  if (options.byObject) {
    objectCosts_ = std::make_unique<TObjectCosts>();
    probe_ = std::make_unique<TObjectProbe>(*objectCosts_, wallClock_);
    form_.GLFullScreenViewer1->Buffer().Probe = probe_.get();
  }
}

TBenchmark::~TBenchmark() {
  // The viewer's buffer holds a bare pointer to the probe, so it is cleared before the members go.
  // The form must therefore outlive this object.
  if (probe_) form_.GLFullScreenViewer1->Buffer().Probe = nullptr;
}

void TBenchmark::AfterRender() {
  // The renderer may still be drawing when the commands are all issued; a frame's time is
  // the time until its pixels are done.
  glFinish();
  const double now = wallClock_.Now();
  const int tick = form_.State().Tick;
  // The first frame has no predecessor and only sets the starting point. Ends at 10.000 s and
  // 10.016 s give 16 ms, filed under the later frame's tick.
  if (lastFrame_ >= 0) times_.Add(tick, (now - lastFrame_) * 1000);
  if (objectCosts_) {
    const platform::TGLViewerBuffer& buffer = form_.GLFullScreenViewer1->Buffer();
    // Widened before multiplying, so the pixel count is not computed in int.
    objectCosts_->EndFrame(tick, static_cast<std::uint64_t>(buffer.Width()) *
                                     static_cast<std::uint64_t>(buffer.Height()));
  }
  lastFrame_ = now;
  // Frames may still arrive after the request; the flag keeps it from being repeated.
  if (!options_.Headless() && !stopRequested_ && tick >= options_.EndTick()) {
    stopRequested_ = true;
    form_.RequestStop();
  }
}

}  // namespace app
