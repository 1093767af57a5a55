// The timedemo: its statistics, its table by act, and its hook on the viewer.
#include "app/benchmark.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/show/form_fixture.h"

namespace {

TEST(FrameStatsTest, MedianNearestRankP95P99WorstAndLateFrames) {
  struct TCase {
    std::string name;
    std::vector<double> ms;
    double median, p95, p99, worst, latePercent, fps;
  };
  const auto slowOfHundred = [](int slow) {
    std::vector<double> ms(static_cast<std::size_t>(100 - slow), 10.0);
    ms.insert(ms.end(), static_cast<std::size_t>(slow), 50.0);
    return ms;
  };
  std::vector<double> oneToTwenty;
  for (int i = 20; i >= 1; --i) oneToTwenty.push_back(i);
  const std::vector<TCase> cases = {
      {"odd count, unsorted", {5, 1, 3}, 3, 5, 5, 5, 0, 1000.0 / 3},
      {"even count: the middle two averaged", {40, 10, 30, 20}, 25, 40, 40, 40, 50, 40},
      {"1 to 20: the 19th and the 20th", oneToTwenty, 10.5, 19, 20, 20, 0, 20 * 1000.0 / 210},
      {"1 slow of 100 stays above the p99", slowOfHundred(1), 10, 10, 10, 50, 1, 100 / 1.04},
      {"2 slow of 100 reach it", slowOfHundred(2), 10, 10, 50, 50, 2, 100 / 1.08},
      {"5 slow of 100 stay above the p95", slowOfHundred(5), 10, 10, 50, 50, 5, 100 / 1.2},
      {"6 slow of 100 reach it", slowOfHundred(6), 10, 50, 50, 50, 6, 100 / 1.24},
      {"exactly 20 ms is not late", {20, 20.5}, 20.25, 20.5, 20.5, 20.5, 50, 2 / 0.0405},
      {"one frame", {16.5}, 16.5, 16.5, 16.5, 16.5, 0, 1000 / 16.5},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const app::TFrameStats s = app::Summarise(c.ms);
    EXPECT_EQ(s.frames, c.ms.size());
    EXPECT_DOUBLE_EQ(s.median, c.median);
    EXPECT_DOUBLE_EQ(s.p95, c.p95);
    EXPECT_DOUBLE_EQ(s.p99, c.p99);
    EXPECT_DOUBLE_EQ(s.worst, c.worst);
    EXPECT_DOUBLE_EQ(s.latePercent, c.latePercent);
    EXPECT_NEAR(s.FramesPerSecond(), c.fps, 1e-9 * c.fps);
  }
  EXPECT_EQ(app::Summarise({}).frames, 0u);
  EXPECT_EQ(app::Summarise({}).FramesPerSecond(), 0.0);
}

// One row per act that has frames, by the tick a frame was drawn on; then the whole run.
TEST(FrameStatsTest, TheTableHasARowForEachActWithFramesThenTheWholeRun) {
  app::TFrameTimes times;
  times.Add(0, 10);
  times.Add(24, 30);
  times.Add(25, 16);
  times.Add(300, 40);
  times.Add(300, 50);
  struct TRow {
    std::string ticks;
    std::size_t frames;
    double median, worst;
  };
  std::vector<TRow> rows;
  std::istringstream lines(times.Table());
  std::string line;
  while (std::getline(lines, line) && !line.empty()) {
    char ticks[16];
    std::size_t frames = 0;
    double fps = 0, median = 0, p95 = 0, worst = 0, late = 0;
    // The act's name is the text between the ticks and the numbers.
    const std::size_t numbers = line.find_first_of("0123456789", 37);
    if (std::sscanf(line.c_str(), "%15s", ticks) != 1 || numbers == std::string::npos ||
        std::sscanf(line.c_str() + numbers, "%zu %lf %lf %lf %lf %lf", &frames, &fps, &median,
                    &p95, &worst, &late) != 6) {
      continue;  // a heading
    }
    rows.push_back({ticks, frames, median, worst});
  }
  ASSERT_EQ(rows.size(), 4u) << times.Table();
  EXPECT_EQ(rows[0].ticks, "0-24");
  EXPECT_EQ(rows[0].frames, 2u);
  EXPECT_EQ(rows[0].median, 20.0);
  EXPECT_EQ(rows[1].ticks, "25-39");
  EXPECT_EQ(rows[1].frames, 1u);
  EXPECT_EQ(rows[2].ticks, "281-300");  // the open-ended last act, as far as the run went
  EXPECT_EQ(rows[2].worst, 50.0);
  EXPECT_EQ(rows[3].ticks, "0-300");
  EXPECT_EQ(rows[3].frames, 5u);
  EXPECT_EQ(rows[3].median, 30.0);
  EXPECT_NE(times.Table().find("opening picture"), std::string::npos);
  EXPECT_EQ(times.Table().find("the roll"), std::string::npos);
  // Each act's p99 and the whole run's on a line of their own.
  const std::string p99 = "\np99 ms: 0-24 30.00, 25-39 16.00, 281-300 50.00, whole run 50.00\n";
  EXPECT_NE(times.Table().find(p99), std::string::npos) << times.Table();
}

// A run from tick 100 (--from) labels the act it starts in from there, not from the act's
// own first tick.
TEST(FrameStatsTest, ARunStartedPartWayLabelsItsFirstActFromItsStart) {
  app::TFrameTimes times;
  for (int tick = 100; tick <= 103; ++tick) times.Add(tick, 10);
  const std::string table = times.Table();
  EXPECT_NE(table.find("100-103   phase three: the zoom"), std::string::npos) << table;
  EXPECT_EQ(table.find("95-"), std::string::npos) << table;
}

// Per act, each object's time and fragments per frame of the act (an object drawn in some
// frames only is averaged over all of them), costliest first; objects that drew nothing and
// took no time are left out.
TEST(ObjectCostsTest, AveragesEachObjectOverTheFramesOfItsAct) {
  app::TObjectCosts costs;
  costs.Add("fountain", 20.0, 3'000'000);
  costs.Add("camera", 0.0, 0);
  costs.EndFrame(170, 1'000'000);
  costs.Add("fountain", 10.0, 1'000'000);
  costs.Add("title", 40.0, 500'000);
  costs.EndFrame(171, 1'000'000);
  costs.Add("logo", 4.0, 2'000'000);
  costs.EndFrame(290, 2'000'000);
  struct TRow {
    std::string ticks, object;
    double ms, megaFragments, screens;
  };
  std::vector<TRow> rows;
  std::istringstream lines(costs.Table());
  std::string line;
  while (std::getline(lines, line)) {
    char ticks[16], object[32];
    double ms = 0, fragments = 0, screens = 0;
    const std::size_t objectColumn = 38;
    if (line.size() <= objectColumn || std::sscanf(line.c_str(), "%15s", ticks) != 1 ||
        std::sscanf(line.c_str() + objectColumn, "%31s %lf %lf %lf", object, &ms, &fragments,
                    &screens) != 4) {
      continue;  // a heading
    }
    rows.push_back({ticks, object, ms, fragments, screens});
  }
  ASSERT_EQ(rows.size(), 3u) << costs.Table();
  EXPECT_EQ(rows[0].ticks, "145-184");
  EXPECT_EQ(rows[0].object, "title");
  EXPECT_DOUBLE_EQ(rows[0].ms, 20.0);
  EXPECT_DOUBLE_EQ(rows[0].megaFragments, 0.25);
  EXPECT_EQ(rows[1].object, "fountain");
  EXPECT_DOUBLE_EQ(rows[1].ms, 15.0);
  EXPECT_DOUBLE_EQ(rows[1].megaFragments, 2.0);
  EXPECT_DOUBLE_EQ(rows[1].screens, 2.0);
  EXPECT_EQ(rows[2].ticks, "281-290");
  EXPECT_EQ(rows[2].object, "logo");
  EXPECT_DOUBLE_EQ(rows[2].screens, 1.0);
  EXPECT_NE(costs.Table().find("phase five: blur and amok"), std::string::npos);
}

class BenchmarkTest : public show::testing::FormTest {};

// On the virtual clock every frame takes exactly one 60 Hz slot of it; a listener added
// before still hears of every frame, and stays after the benchmark has gone.
TEST_F(BenchmarkTest, TimesEveryFrameAfterTheListenerThatWasThere) {
  show::Tmainform form(application, player, random);
  int earlierHookFrames = 0;
  const platform::TListenerHandle earlier =
      form.GLFullScreenViewer1->AddAfterRenderListener([&] { ++earlierHookFrames; });
  app::TOptions options;
  options.benchmark = true;
  options.captureDir = "unused";  // headless: the run is ended by the test
  options.captureTicks = {0};
  int frames = 0;
  {
    app::TBenchmark benchmark(form, options, clock);
    RunUntilFirstTimerEvent(form);
    const std::string table = benchmark.Times().Table();
    ASSERT_NE(table.find("0-0       whole run"), std::string::npos) << table;
    const app::TFrameStats all = benchmark.Times().Summary(INT_MIN, INT_MAX);
    frames = static_cast<int>(all.frames);
    EXPECT_GE(frames, 5);
    EXPECT_EQ(frames + 1, earlierHookFrames);  // the first frame only starts the timing
    EXPECT_NEAR(all.median, 1000.0 / 60, 1e-6);
  }
  // One more frame, with the benchmark gone: the earlier listener alone hears of it.
  form.GLFullScreenViewer1->Activate();
  form.GLFullScreenViewer1->Paint();
  form.GLFullScreenViewer1->Deactivate();
  EXPECT_EQ(earlierHookFrames, frames + 2);
}

// In the real window nothing else ends the show: the timedemo stops it at the end tick.
TEST_F(BenchmarkTest, WithTheWindowItEndsTheShowAtTheEndTick) {
  show::Tmainform form(application, player, random);
  app::TOptions options;
  options.benchmark = true;
  options.window = true;
  options.untilTick = 1;
  ASSERT_FALSE(options.Headless());
  int lastTick = 0;
  auto handler = form.Timer1->OnTimer;
  form.Timer1->OnTimer = [&](platform::TObject* sender) {
    handler(sender);
    lastTick = form.State().Tick;
    if (lastTick >= 3) form.RequestStop();  // a safety net, should the benchmark not stop it
  };
  app::TBenchmark benchmark(form, options, clock);
  form.SetFixedSeed(1);
  form.FormCreate(&form);
  EXPECT_EQ(lastTick, 1);
  EXPECT_EQ(benchmark.Times().Summary(0, 0).frames + 1, 60u);  // a second of frames on tick 0
  EXPECT_GE(benchmark.Times().Summary(1, 1).frames, 1u);
}

}  // namespace
