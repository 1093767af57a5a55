#include "app/progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

TEST(Progress, ALineSaysWhereTheRunIsPercentRateAndTimeLeft) {
  const app::TProgressRange show{"tick", 0, 295, 0, 295};
  struct TCase {
    app::TProgressRange range;
    double showTime;
    long long reached;
    double fps, left;
    const char* line;
  };
  const TCase cases[] = {
      {show, 0, 0, 0, 0, "record: tick 0 of 295 (0%), 0.0 frames/s, 0:00 left"},
      {show, 147.6, 147, 41.26, 262.4, "record: tick 147 of 295 (50%), 41.3 frames/s, 4:22 left"},
      {show, 295, 295, 58, 0, "record: tick 295 of 295 (100%), 58.0 frames/s, 0:00 left"},
      // A tick runs late of its second: the line names the tick, the percent follows the time.
      {show, 148.5, 147, 40, 200, "record: tick 147 of 295 (50%), 40.0 frames/s, 3:20 left"},
      // A later start names the range's ends, in ticks or frames as it was given.
      {{"tick", 250, 260, 250, 260},
       255,
       255,
       12,
       5,
       "record: tick 255 of 250-260 (50%), 12.0 frames/s, 0:05 left"},
      {{"tick", 4, 8, 4, 8},
       4.01,
       4,
       30,
       8,
       "record: tick 4 of 4-8 (0%), 30.0 frames/s, 0:08 left"},
      {{"frame", 7200, 7800, 120, 130},
       125,
       7500,
       20,
       15,
       "record: frame 7500 of 7200-7800 (50%), 20.0 frames/s, 0:15 left"},
      {{"frame", 0, 600, 0, 10},
       2.5,
       150,
       60,
       7.5,
       "record: frame 150 of 600 (25%), 60.0 frames/s, 0:08 left"},
      // What is reached is shown inside the range, as the percent is.
      {{"tick", 4, 8, 4, 8}, 3.9, 3, 30, 8, "record: tick 4 of 4-8 (0%), 30.0 frames/s, 0:08 left"},
      {{"tick", 0, 1000, 0, 1000},
       10,
       10,
       1,
       3725,
       "record: tick 10 of 1000 (1%), 1.0 frames/s, 1:02:05 left"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(app::TProgress::Line("record", c.range, c.showTime, c.reached, c.fps, c.left),
              c.line);
  }
}

TEST(Progress, DurationsShowHoursPastAnHour) {
  const std::pair<double, const char*> cases[] = {
      {0, "0:00"}, {-3, "0:00"}, {59.4, "0:59"}, {59.6, "1:00"}, {3599, "59:59"},
      {3600, "1:00:00"}, {4500, "1:15:00"}, {36000 + 62, "10:01:02"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(app::Duration(seconds), text) << seconds;
}

// A run whose first frame comes a little into its span (a start part-way arrives there
// between two ticks) counts the time left from that frame's pace, not as if the span before
// it had taken no time.
TEST(Progress, TheTimeLeftCountsFromTheFirstFrame) {
  char* text = nullptr;
  std::size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  steady_clock::time_point now{};
  app::TProgress progress("record", {"tick", 0, 10, 0, 10}, out, false, [&] { return now; });
  for (int frame = 0; frame <= 2; ++frame) {
    progress.Frame(0.7 + frame / 60.0, 0);
    now += milliseconds(10);
  }
  std::fclose(out);
  const std::string written(text, size);
  std::free(text);
  // 9.3 ticks to go at 1/60 tick per 10 ms.
  EXPECT_EQ(written.substr(0, written.find('\n')),
            "record: tick 0 of 10 (7%), 100.0 frames/s, 0:06 left");
}

// Off a terminal: one line each time another 5 % is done, whatever the frame rate. On a
// terminal: the one line rewritten, at most four times a second, and the last state shown.
TEST(Progress, OffATerminalEveryFivePercentOnATerminalInPlace) {
  for (const bool inPlace : {false, true}) {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    steady_clock::time_point now{};
    app::TProgress progress("record", {"tick", 0, 10, 0, 10}, out, inPlace, [&] { return now; });
    // 600 frames of 1/60 s of show, each rendered in 10 ms.
    for (int frame = 1; frame <= 600; ++frame) {
      now += milliseconds(10);
      progress.Frame(frame / 60.0, frame / 60);
    }
    progress.Close();
    std::fclose(out);
    const std::string written(text, size);
    std::free(text);
    if (!inPlace) {
      std::vector<std::string> lines;
      for (std::size_t at = 0, end; (end = written.find('\n', at)) != std::string::npos; at = end + 1) {
        lines.push_back(written.substr(at, end - at));
      }
      ASSERT_EQ(lines.size(), 20u) << written;
      EXPECT_EQ(lines[0], "record: tick 0 of 10 (5%), 100.0 frames/s, 0:06 left");
      EXPECT_EQ(lines[9], "record: tick 5 of 10 (50%), 100.0 frames/s, 0:03 left");
      EXPECT_EQ(lines[19], "record: tick 10 of 10 (100%), 100.0 frames/s, 0:00 left");
      EXPECT_EQ(written.find('\r'), std::string::npos);
    } else {
      // 6 s of rendering: a rewrite every 250 ms, the last at 100 %, then the line ends.
      EXPECT_EQ(std::count(written.begin(), written.end(), '\r'), 24) << written;
      EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1);
      EXPECT_NE(written.rfind("\rrecord: tick 10 of 10 (100%), 100.0 frames/s, 0:00 left\x1b[K\n"),
                std::string::npos)
          << written;
    }
  }
}

}  // namespace
