/*
 * Turns GPU timings of single objects into a text table of average costs per act. While a frame is
 * drawn, the probe brackets an object with BeginObject and EndObject and passes its time and
 * sample count to Add, which queues them. EndFrame books the queue under the act its tick falls
 * in, and Table divides the sums by that act's frame count. The probe holds one query and one
 * start time, so its Begin and End calls must alternate and not nest.
 */
#include "app/object_costs.h"

#include <algorithm>
#include <cstdio>

#include "app/benchmark.h"
#include "show/acts.h"
#include "platform/clock.h"
#include "platform/gl.h"
#include "platform/scene_object.h"

namespace app {
namespace {

// Rows cheaper than this in time, with no fragments, are objects that draw nothing.
constexpr double kNegligibleMs = 0.05;

// Both ends of an act belong to it. A tick that no act covers is counted to the last one, so the
// list must hold at least one act.
std::size_t ActOf(int tick) {
  const auto acts = show::ShowActs();
  for (std::size_t i = 0; i < acts.size(); ++i) {
    if (tick >= acts[i].firstTick && tick <= acts[i].lastTick) return i;
  }
  return acts.size() - 1;
}

}  // namespace

void TObjectCosts::Add(const std::string& object, double ms, std::uint64_t fragments) {
  // The tick is not known yet, so the cost waits here until EndFrame can choose the act.
  frame_.push_back({object, {ms, fragments}});
}

void TObjectCosts::EndFrame(int tick, std::uint64_t pixels) {
  lastTick_ = std::max(lastTick_, tick);
  TActSums& act = acts_[ActOf(tick)];
  ++act.frames;
  act.pixels += pixels;
  for (const auto& [name, cost] : frame_) {
    // Entries of the same name add up in one row, within a frame as well as across frames.
    TSum& sum = act.objects[name];
    sum.ms += cost.ms;
    sum.fragments += cost.fragments;
  }
  frame_.clear();
}

std::string TObjectCosts::Table() const {
  std::string text =
      "by object, per frame (each object finished before the next: slower frames than above)\n";
  char line[200];
  std::snprintf(line, sizeof line, "%-9s %-27s %-22s %7s %7s %7s\n", "ticks", "act", "object", "ms",
                "Mfrag", "screens");
  text += line;
  const auto acts = show::ShowActs();
  for (const auto& [index, act] : acts_) {
    const auto frames = static_cast<double>(act.frames);
    std::vector<std::pair<std::string, TSum>> rows(act.objects.begin(), act.objects.end());
    // The map yields rows in name order, and the stable sort keeps that order among equal times.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.second.ms > b.second.ms; });
    const show::TAct& a = acts[index];
    const std::string ticks = TickRange(a.firstTick, std::min(a.lastTick, lastTick_));
    for (const auto& [name, sum] : rows) {
      const double ms = sum.ms / frames;
      if (ms < kNegligibleMs && sum.fragments == 0) continue;
      // Both sums span the same frames, so their ratio needs no division by the frame count:
      // 3,000,000 fragments over two frames of 1,000,000 pixels are 1.50 screens.
      const double screens =
          act.pixels ? static_cast<double>(sum.fragments) / static_cast<double>(act.pixels) : 0.0;
      std::snprintf(line, sizeof line, "%-9s %-27s %-22s %7.2f %7.3f %7.2f\n", ticks.c_str(),
                    a.name, name.c_str(), ms, static_cast<double>(sum.fragments) / frames / 1e6,
                    screens);
      text += line;
    }
  }
  return text;
}

TObjectProbe::TObjectProbe(TObjectCosts& costs, platform::TClock& clock)
    : costs_(costs), clock_(clock) {
  query_.OnAllocate = [] {
    GLuint name = 0;
    glGenQueries(1, &name);
    return name;
  };
  query_.OnDestroy = [](GLuint name) { glDeleteQueries(1, &name); };
}

void TObjectProbe::BeginObject(const platform::TGLBaseSceneObject& /*object*/) {
  // Made in the context the scene is drawn in, and again should that context be replaced.
  if (query_.IsEmpty()) query_.AllocateHandle();
  // What came before must not be counted as this object's time, nor what the wait for
  // the renderer costs by itself: an empty count timed the same way gives that.
  glFinish();
  const double before = clock_.Now();
  glBeginQuery(GL_SAMPLES_PASSED, query_.Handle());
  glEndQuery(GL_SAMPLES_PASSED);
  glFinish();
  start_ = clock_.Now();
  waitCost_ = start_ - before;
  glBeginQuery(GL_SAMPLES_PASSED, query_.Handle());
}

void TObjectProbe::EndObject(const platform::TGLBaseSceneObject& object) {
  glEndQuery(GL_SAMPLES_PASSED);
  glFinish();
  // Timing noise can make the empty wait the longer one, hence the floor at zero. The clock counts
  // seconds: 0.0050 elapsed less 0.0002 of waiting gives 4.8 ms.
  const double ms = std::max(0.0, clock_.Now() - start_ - waitCost_) * 1000;
  GLuint samples = 0;
  glGetQueryObjectuiv(query_.Handle(), GL_QUERY_RESULT, &samples);
  costs_.Add(object.Name().empty() ? object.ClassName() : object.Name(), ms, samples);
}

}  // namespace app
