#pragma once
// The command line. With no arguments the intro runs exactly as scripted; everything here is
// an addition for watching in a window, replaying a show, or rendering it without a display.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace app {

struct TOptions {
  bool window = false;                  // a 1024 x 768 window instead of the mode switch
  std::optional<std::uint32_t> seed;    // replay: the generator's seed instead of the clock's
  std::string captureDir;               // headless: PNG frames at these ticks into this folder
  std::set<int> captureTicks;
  std::string recordPath;               // headless: the whole show as a video file
  int untilTick = -1;                   // headless runs end at this tick (-1: default)
  bool help = false;

  bool Headless() const { return !captureDir.empty() || !recordPath.empty(); }
  // The tick at which a headless run stops by itself.
  int EndTick() const;
};

// Throws std::invalid_argument with a message naming the bad argument.
TOptions ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
