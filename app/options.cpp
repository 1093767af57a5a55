#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace app {
namespace {

long long ParseNumber(const std::string& option, const std::string& text, long long low,
                      long long high) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    throw std::invalid_argument(option + ": '" + text + "' is not a whole number from " +
                                std::to_string(low) + " to " + std::to_string(high));
  }
  return value;
}

std::set<int> ParseTicks(const std::string& text) {
  std::set<int> ticks;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    ticks.insert(static_cast<int>(ParseNumber("--at", text.substr(start, comma - start), 0, 100000)));
    start = comma + 1;
  }
  return ticks;
}

}  // namespace

int TOptions::EndTick() const {
  if (untilTick >= 0) return untilTick;
  if (!recordPath.empty()) return 295;  // the end caption and the offer of random mode
  return captureTicks.empty() ? 0 : *captureTicks.rbegin();
}

TOptions ParseOptions(const std::vector<std::string>& args) {
  TOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(a + ": needs a value");
      return args[++i];
    };
    if (a == "--window") {
      o.window = true;
    } else if (a == "--seed") {
      o.seed = static_cast<std::uint32_t>(ParseNumber(a, value(), 0, 4294967295LL));
    } else if (a == "--capture") {
      o.captureDir = value();
    } else if (a == "--at") {
      o.captureTicks = ParseTicks(value());
    } else if (a == "--record") {
      o.recordPath = value();
    } else if (a == "--until") {
      o.untilTick = static_cast<int>(ParseNumber(a, value(), 0, 100000));
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      throw std::invalid_argument("unknown argument '" + a + "' (see --help)");
    }
  }
  if (!o.captureDir.empty() && o.captureTicks.empty()) {
    throw std::invalid_argument("--capture: say at which ticks with --at T1,T2,...");
  }
  if (o.captureDir.empty() && !o.captureTicks.empty()) {
    throw std::invalid_argument("--at: goes with --capture DIR");
  }
  return o;
}

std::string UsageText() {
  return "Usage: pelmit [options]\n"
         "Without options the intro runs full screen at 1024 x 768 until Esc.\n"
         "\n"
         "  --window            show it in a 1024 x 768 window instead of switching the display\n"
         "  --seed N            replay the show of seed N (chance decisions are seeded from the\n"
         "                      clock otherwise)\n"
         "  --capture DIR       render without a display on a virtual clock (60 frames per\n"
         "  --at T1,T2,...      second) and write the frame shown at each tick to DIR/tickNNN.png\n"
         "  --record FILE       render without a display on the virtual clock and write the show,\n"
         "                      with its music, as a video (needs ffmpeg)\n"
         "  --until T           end a capture or recording at tick T (a recording ends at 295)\n"
         "  --help              this text\n";
}

}  // namespace app
