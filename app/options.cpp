/*
 * Turns the command line into a TOptions, makes its paths absolute and prints the help, with one
 * option table behind all three. ParseOptions finds the row of an argument and lets the row's
 * function convert and store the value. CheckCombinations runs after the last argument, so its
 * rules do not depend on the order in which options were given. Malformed or conflicting input
 * leaves as std::invalid_argument, with a message for the user. ResolvePaths is a separate step
 * for the caller, because it needs the starting folder.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "app/output/output_table.h"
#include "show/acts.h"

namespace app {
namespace {

// Both limits are inclusive, and callers rely on them to make their narrowing casts lossless.
// Empty text, a leading space or plus sign and a value too big for long long make from_chars fail.
long long ParseNumber(const std::string& option, const std::string& text, long long low,
                      long long high) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Comparing `end` with the end of the text refuses trailing characters: "12x" converts to 12 but
  // stops one character early.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    throw std::invalid_argument(option + ": '" + text + "' is not a whole number from " +
                                std::to_string(low) + " to " + std::to_string(high));
  }
  return value;
}

// Also bounds frame numbers: at 60 frames a second it allows frames up to 6,000,000, which
// ParseFrames derives from it.
constexpr long long kLastTick = 100000;

int ParseTick(const std::string& option, const std::string& text) {
  return static_cast<int>(ParseNumber(option, text, 0, kLastTick));
}

// The set sorts the ticks and drops duplicates, so "10,5,10" yields 5 and 10.
std::set<int> ParseTicks(const std::string& text) {
  std::set<int> ticks;
  std::size_t start = 0;
  // The comparison includes text.size() so that the empty piece after a trailing comma is parsed
  // too, and refused: for "5," the second round starts at 2, the text's length. Without a further
  // comma, `start` becomes size + 1 and the loop ends.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    ticks.insert(ParseTick("--at", text.substr(start, comma - start)));
    start = comma + 1;
  }
  return ticks;
}

// "A:B", the frames from A up to B, B not included.
std::pair<long long, long long> ParseFrames(const std::string& text) {
  // Splits at the first colon. A second one stays in the end's text, where ParseNumber refuses it.
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) {
    throw std::invalid_argument("--frames: '" + text + "' is not FIRST:END, e.g. 0:3600");
  }
  constexpr long long kLastFrame = kLastTick * kFramesPerSecond;
  // The first frame may be at most one below the largest end, so that a valid end can still follow
  // it.
  const long long first = ParseNumber("--frames", text.substr(0, colon), 0, kLastFrame - 1);
  const long long end = ParseNumber("--frames", text.substr(colon + 1), 1, kLastFrame);
  // Equal numbers would make an empty range. "0:3600" passes and means 3600 frames, one minute.
  if (end <= first) {
    throw std::invalid_argument("--frames: the end " + std::to_string(end) +
                                " is not after the first frame " + std::to_string(first));
  }
  return {first, end};
}

// The match is exact, including case. The list is repeated in the error text, so a new preset has
// to be added in both places.
std::string ParsePreset(const std::string& text) {
  static const char* presets[] = {"ultrafast", "superfast", "veryfast", "faster", "fast",
                                  "medium",    "slow",      "slower",   "veryslow"};
  for (const char* preset : presets) {
    if (text == preset) return text;
  }
  throw std::invalid_argument("--video-preset: '" + text +
                              "' is not one of ultrafast, superfast, veryfast, faster, fast, "
                              "medium, slow, slower, veryslow");
}

// "1920x1080" (an "X" or the multiplication sign also separate).
TOutputSize ParseSize(const std::string& text) {
  static const std::string separators[] = {"x", "X", "\xC3\x97"};
  // The first kind of separator that occurs decides the split. Any further one ends up in the
  // height, so "1920x1080x2" fails on "1080x2".
  for (const std::string& separator : separators) {
    const std::size_t at = text.find(separator);
    if (at == std::string::npos) continue;
    constexpr long long kLargest = 16384;
    // Braced initialisers are evaluated left to right, so a bad width is reported before a bad
    // height. The smallest size accepted is 64x48. Skipping separator.size() matters for the
    // multiplication sign, which takes two bytes.
    return {static_cast<int>(ParseNumber("--size", text.substr(0, at), 64, kLargest)),
            static_cast<int>(ParseNumber("--size", text.substr(at + separator.size()), 48,
                                         kLargest))};
  }
  throw std::invalid_argument("--size: '" + text + "' is not WIDTHxHEIGHT, e.g. 1920x1080");
}

// UsageText uses these values as indexes into its headings and loops from the first to the last,
// so a new group needs a heading in the same position and, if added at the end, a new loop bound.
enum TOptionGroup { ogViewing, ogCapture, ogDiagnostics };

// One row per option: the parser and --help read the same table, so neither can forget one.
struct TOptionRow {
  // Compared with the whole argument, dashes included.
  const char* name;
  const char* value;  // the placeholder of its value, or nullptr for a switch
  TOptionGroup group;
  std::string help;   // may span lines; continuation lines are indented by the printer
  // Converts and stores the value, and throws if it is malformed. A switch is passed an empty
  // string, which its function ignores.
  std::function<void(TOptions&, const std::string&)> apply;
  std::string TOptions::*path = nullptr;  // where an option naming a file or folder keeps it
};

// An option whose value is a file or folder, kept as given until ResolvePaths.
TOptionRow PathOption(const char* name, const char* value, TOptionGroup group, std::string help,
                      std::string TOptions::*path) {
  // The member pointer is used twice: the setter captures it, and the row keeps it so that
  // ResolvePaths can find the same string later.
  return {name, value, group, std::move(help),
          [path](TOptions& o, const std::string& v) { o.*path = v; }, path};
}

const std::vector<TOptionRow>& OptionTable() {
  // Built once, on first use, and unchanged after that, so the row pointers FindOption returns
  // stay valid. Within a group, --help prints the rows in this order.
  static const std::vector<TOptionRow> table = {
      {"--window", nullptr, ogViewing,
       "a resizable window (1024 x 768, or --size) instead of full\n"
       "screen; Alt+Enter toggles full screen",
       [](TOptions& o, const std::string&) { o.window = true; }},
      {"--desktop", nullptr, ogViewing,
       "full screen at the desktop's own resolution, without\n"
       "switching the display mode",
       [](TOptions& o, const std::string&) { o.desktop = true; }},
      {"--size", "WxH", ogViewing,
       "the window's size, or the size of captured frames and\n"
       "recorded video (e.g. 1920x1080); the show keeps its 4:3\n"
       "frame inside it",
       [](TOptions& o, const std::string& v) { o.size = ParseSize(v); }},
      {"--seed", "N", ogViewing,
       "replay the show of seed N (chance decisions are seeded\n"
       "from the clock otherwise)",
       [](TOptions& o, const std::string& v) {
         // The upper limit is the largest 32-bit unsigned value, so the cast loses nothing.
         o.seed = static_cast<std::uint32_t>(ParseNumber("--seed", v, 0, 4294967295LL));
       }},
      {"--from", "T", ogViewing,
       "start at tick T (seconds of show), in the state the show\n"
       "has there, music included (past " +
           std::to_string(show::kShowEndTick) + " only with --random-at)",
       [](TOptions& o, const std::string& v) { o.fromTick = ParseTick("--from", v); }},
      {"--random-at", "T", ogViewing,
       "press space at tick T (" + std::to_string(show::kFirstRandomTick) +
           " or later) to start random mode",
       [](TOptions& o, const std::string& v) {
         // Calls ParseNumber directly because the lower limit is the first random tick, where
         // ParseTick would accept any tick from 0.
         o.randomAtTick =
             static_cast<int>(ParseNumber("--random-at", v, show::kFirstRandomTick, kLastTick));
       }},
      {"--strict-frames", nullptr, ogViewing,
       "one animation step per drawn frame, even when frames come\n"
       "late (slow motion on a slow machine, as originally designed)",
       [](TOptions& o, const std::string&) { o.strictFrames = true; }},
      {"--particles", "full", ogViewing,
       "draw every particle at full resolution (large additive\n"
       "fountains are otherwise drawn at half resolution and added\n"
       "over the frame, which looks the same for a quarter of the work)",
       [](TOptions& o, const std::string& v) {
         // The option takes a value although a single one is valid. Anything else is an error, not
         // a silent default.
         if (v != "full") throw std::invalid_argument("--particles: '" + v + "' is not full");
         o.fullParticles = true;
       }},
      PathOption("--capture", "DIR", ogCapture,
                 "render without a display on a virtual clock (60 frames per\n"
                 "second) and write the frame shown at each tick of --at to\n"
                 "DIR/tickNNN.png",
                 &TOptions::captureDir),
      {"--at", "T1,T2,...", ogCapture, "the ticks --capture saves",
       [](TOptions& o, const std::string& v) { o.captureTicks = ParseTicks(v); }},
      PathOption("--record", "FILE", ogCapture,
                 "render without a display on the virtual clock and write the\n"
                 "show, with its music, as a video (.mp4, .m4v, .mov; needs\n"
                 "ffmpeg), or its music alone as 16-bit PCM (.wav, .flac),\n"
                 "made without drawing the pictures",
                 &TOptions::recordPath),
      PathOption("--ffmpeg", "PROGRAM", ogCapture,
                 "the ffmpeg program --record runs (ffmpeg on the PATH\n"
                 "otherwise)",
                 &TOptions::ffmpegProgram),
      {"--until", "T", ogCapture,
       "end a capture, recording or benchmark at tick T: its first\n"
       "frame is the next range's (a recording ends at " +
           std::to_string(show::kShowEndTick) + "; a\nwindow runs until Esc)",
       [](TOptions& o, const std::string& v) { o.untilTick = ParseTick("--until", v); }},
      PathOption("--frame-digests", "FILE", ogCapture,
                 "with --capture or --record: a line per frame rendered (its\n"
                 "index from the show's start, its tick, a digest of its\n"
                 "pixels), the same in any run that renders that frame",
                 &TOptions::digestsPath),
      {"--frames", "A:B", ogCapture,
       "a capture or recording of the show's frames A up to B, B not\n"
       "included, counted from its start at 60 a second (instead of\n"
       "--from and --until); ranges A:B, B:C, ... join into A:C",
       [](TOptions& o, const std::string& v) {
         // Both ends are set together, and a valid end is at least 1, so later checks test
         // untilFrame alone to learn whether --frames was given.
         std::tie(o.fromFrame, o.untilFrame) = ParseFrames(v);
       }},
      {"--no-audio", nullptr, ogCapture,
       "a video without its music (join the pieces of a split\n"
       "render, then mux them with the music of --record FILE.wav)",
       [](TOptions& o, const std::string&) { o.noAudio = true; }},
      {"--video-quality", "Q", ogCapture,
       "the video encoder's constant rate factor, 0 (lossless) to\n"
       "51 (default 20)",
       [](TOptions& o, const std::string& v) {
         o.videoQuality = static_cast<int>(ParseNumber("--video-quality", v, 0, 51));
       }},
      {"--video-preset", "NAME", ogCapture,
       "the encoder's preset, ultrafast (default) to veryslow: slower\n"
       "ones make smaller files of the same quality",
       [](TOptions& o, const std::string& v) { o.videoPreset = ParsePreset(v); }},
      {"--video-threads", "N", ogCapture,
       "the encoder's threads (default 1: the drawing has the other\n"
       "cores; 0 lets the encoder choose)",
       [](TOptions& o, const std::string& v) {
         // Zero is inside the range because it hands the choice to the encoder.
         o.videoThreads = static_cast<int>(ParseNumber("--video-threads", v, 0, 64));
       }},
      {"--overwrite", nullptr, ogCapture,
       "replace an existing video or PNG (once the new one is\n"
       "whole; an interrupted recording replaces nothing)",
       [](TOptions& o, const std::string&) { o.overwrite = true; }},
      {"--benchmark", nullptr, ogDiagnostics,
       "time every frame of the scripted show and print the times\n"
       "per act (offscreen on the virtual clock; with --window, in\n"
       "the real window)",
       [](TOptions& o, const std::string&) { o.benchmark = true; }},
      {"--by-object", nullptr, ogDiagnostics,
       "with --benchmark: also what each object under the scene's\n"
       "root costs a frame per act, in time and fragments written\n"
       "(each object is finished before the next, so frames slow)",
       [](TOptions& o, const std::string&) { o.byObject = true; }},
      {"--version", nullptr, ogDiagnostics, "print the version and exit",
       [](TOptions& o, const std::string&) { o.version = true; }},
      {"--help", nullptr, ogDiagnostics, "this text",
       [](TOptions& o, const std::string&) { o.help = true; }},
  };
  return table;
}

// Returns nullptr for an unknown name, which ParseOptions turns into an error.
const TOptionRow* FindOption(const std::string& name) {
  // The short form has no row of its own, so --help does not list it.
  if (name == "-h") return FindOption("--help");
  for (const TOptionRow& row : OptionTable()) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

// Sees the stored values and not the arguments, so an option given with its default value looks
// the same as one left out. The first broken rule throws, which makes the order of the checks the
// order in which conflicts are reported.
void CheckCombinations(const TOptions& o) {
  if (!o.captureDir.empty() && o.captureTicks.empty()) {
    throw std::invalid_argument("--capture: say at which ticks with --at T1,T2,...");
  }
  if (o.captureDir.empty() && !o.captureTicks.empty()) {
    throw std::invalid_argument("--at: goes with --capture DIR");
  }
  if (!o.digestsPath.empty() && o.captureDir.empty() && o.recordPath.empty()) {
    throw std::invalid_argument("--frame-digests: goes with --capture or --record");
  }
  // A start at tick 0 equals the default, so "--from 0" passes together with --frames.
  if (o.untilFrame >= 0 && (o.fromTick > 0 || o.untilTick >= 0)) {
    throw std::invalid_argument("--frames: goes without --from and --until");
  }
  if (o.untilFrame >= 0 && o.captureDir.empty() && o.recordPath.empty()) {
    throw std::invalid_argument("--frames: goes with --capture or --record");
  }
  if (o.MusicOnly() && !o.captureDir.empty()) {
    throw std::invalid_argument("--capture: the music alone (" + o.recordPath +
                                ") is rendered without pictures");
  }
  if (o.MusicOnly() && !o.digestsPath.empty()) {
    throw std::invalid_argument("--frame-digests: the music alone (" + o.recordPath +
                                ") has no pictures to digest");
  }
  // A record path that MusicOnly() does not recognise counts as a video here.
  const bool video = !o.recordPath.empty() && !o.MusicOnly();
  // A default-constructed TOptions supplies the values to compare with, so changed defaults in the
  // header are followed here. "--video-quality 20" therefore passes even without a recording.
  const TOptions defaults;
  const std::pair<bool, const char*> videoOptions[] = {
      {o.noAudio, "--no-audio"},
      {o.videoQuality != defaults.videoQuality, "--video-quality"},
      {o.videoPreset != defaults.videoPreset, "--video-preset"},
      {o.videoThreads != defaults.videoThreads, "--video-threads"}};
  for (const auto& [given, name] : videoOptions) {
    if (given && !video) {
      throw std::invalid_argument(std::string(name) + ": goes with --record FILE.mp4 (a video)");
    }
  }
  if (o.byObject && !o.benchmark) {
    throw std::invalid_argument("--by-object: goes with --benchmark");
  }
  if (o.window && o.desktop) {
    throw std::invalid_argument("--desktop: goes without --window (Alt+Enter switches)");
  }
  // The video's colour planes are subsampled by two each way: the encoder refuses odd sizes,
  // and only after the whole show has been rendered.
  if (!o.recordPath.empty() && o.size && (o.size->width % 2 != 0 || o.size->height % 2 != 0)) {
    throw std::invalid_argument("--size: a recorded video needs an even width and height, not " +
                                std::to_string(o.size->width) + "x" +
                                std::to_string(o.size->height));
  }
  // ffmpeg's picture input refuses a frame when (8 x width + 1024) x (height + 128) reaches
  // 2^31 - 1 (its check of a picture's size), and says only "Invalid argument".
  if (!o.recordPath.empty() && o.size &&
      (8LL * o.size->width + 1024) * (o.size->height + 128LL) >= 2147483647LL) {
    // The 8LL and 128LL keep the product in 64 bits, where int could overflow. 16256x16256 gives
    // 131072 x 16384 = 2147483648 and is refused; 16254x16254 gives 131056 x 16382 = 2146959392
    // and passes.
    throw std::invalid_argument("--size: a recorded video of " + std::to_string(o.size->width) +
                                "x" + std::to_string(o.size->height) +
                                " is larger than ffmpeg takes (up to 16254x16254, or "
                                "16384x16000 at full width)");
  }
  // The end tick is not part of the range, so an end equal to the start would leave nothing to
  // render.
  if (o.untilTick >= 0 && o.untilTick <= o.fromTick) {
    throw std::invalid_argument("--until: tick " + std::to_string(o.untilTick) +
                                " is not after --from " + std::to_string(o.fromTick));
  }
  // Both limits are accepted: with --from 10 and --until 20, ticks 10 to 20 pass.
  for (int tick : o.captureTicks) {
    if (tick < o.fromTick) {
      throw std::invalid_argument("--at: tick " + std::to_string(tick) + " comes before --from " +
                                  std::to_string(o.fromTick));
    }
    if (o.untilTick >= 0 && tick > o.untilTick) {
      throw std::invalid_argument("--at: tick " + std::to_string(tick) + " comes after --until " +
                                  std::to_string(o.untilTick));
    }
  }
  // Past its end the show only waits for space: a later start shows nothing new without
  // random mode, which is endless and so may start anywhere.
  if (o.fromTick > show::kShowEndTick && o.randomAtTick < 0) {
    throw std::invalid_argument("--from: the show ends at tick " +
                                std::to_string(show::kShowEndTick) +
                                "; a later start needs --random-at");
  }
  // Catches a start that the default end does not lie beyond, such as --from at the show's last
  // tick. Giving --from and --random-at the same tick past the show's end fails as well, since
  // EndTick() then returns that very tick.
  if ((!o.recordPath.empty() || o.benchmark) && o.untilTick < 0 && o.EndTick() <= o.fromTick) {
    throw std::invalid_argument("--from: tick " + std::to_string(o.fromTick) +
                                " is not before the run's end at tick " +
                                std::to_string(o.EndTick()) + "; say where it ends with --until");
  }
  // A benchmark is named separately because with --window it is not headless, yet still ends by
  // itself.
  if (o.untilTick >= 0 && !o.Headless() && !o.benchmark) {
    throw std::invalid_argument(
        "--until: ends a capture, recording or benchmark; a window or full screen runs until Esc");
  }
  if (o.overwrite && o.recordPath.empty() && o.captureDir.empty()) {
    throw std::invalid_argument("--overwrite: goes with --record or --capture");
  }
  // The same tick for both is allowed: random mode then starts right at the beginning.
  if (o.randomAtTick >= 0 && o.randomAtTick < o.fromTick) {
    throw std::invalid_argument("--random-at: tick " + std::to_string(o.randomAtTick) +
                                " comes before --from " + std::to_string(o.fromTick));
  }
}

}  // namespace

// A path without an output row gives false, so the callers treat it as a recording with pictures.
bool TOptions::MusicOnly() const {
  const TOutputRow* row = RecordRow(recordPath);
  return row && !row->pictures;
}

// The order of the tests is the precedence: an explicit --until, then a frame range, then the
// default end of a recording or benchmark, and last the capture's ticks.
int TOptions::EndTick() const {
  if (untilTick >= 0) return untilTick;
  // One past the largest tick an option accepts. The longest frame range ends at 6,000,000 / 60 =
  // tick 100000, so this limit does not cut it short.
  if (untilFrame >= 0) return static_cast<int>(kLastTick) + 1;
  // The end caption and the offer of random mode.
  if (!recordPath.empty() || benchmark) return std::max(show::kShowEndTick, randomAtTick);
  // The set is sorted, so its last element is the latest tick to save. Without capture ticks the
  // result is 0.
  return captureTicks.empty() ? 0 : *captureTicks.rbegin();
}

// The arguments must not include the program's name, since the first element is already looked up
// as an option. A repeated option overwrites what its earlier use stored; two --at lists are not
// merged.
TOptions ParseOptions(const std::vector<std::string>& args) {
  TOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const TOptionRow* row = FindOption(a);
    if (!row) throw std::invalid_argument("unknown argument '" + a + "' (see --help)");
    if (!row->value) {
      row->apply(o, {});
      continue;
    }
    if (i + 1 >= args.size()) throw std::invalid_argument(a + ": needs a value");
    // The next argument is taken as the value whatever it looks like, so "--record --overwrite"
    // names a file "--overwrite". The increment keeps the loop from reading it again as an option.
    row->apply(o, args[++i]);
  }
  // Runs for --help and --version too, so a conflict among the other arguments is reported even
  // then.
  CheckCombinations(o);
  return o;
}

void ResolvePaths(TOptions& options, const std::filesystem::path& folder) {
  for (const TOptionRow& row : OptionTable()) {
    if (!row.path) continue;
    // A reference into the options, so the assignment at the end of the loop changes the caller's
    // value in place.
    std::string& given = options.*row.path;
    // Unset and absolute paths stay untouched. A bare program name given to --ffmpeg counts as
    // relative and is joined to the folder like the others.
    if (given.empty() || std::filesystem::path(given).is_absolute()) continue;
    // Tested inside the loop so that a missing folder is an error just for a run that has a
    // relative path.
    if (folder.empty()) {
      throw std::runtime_error(std::string(row.name) + ": " + given +
                               " is relative, and the folder it is relative to is gone");
    }
    // "./" parts are dropped so that messages name the place plainly; ".." is kept, as the
    // file system follows it (through a link, it leads elsewhere than the text suggests).
    std::filesystem::path absolute = folder;
    // Against /home/u, "./out/../a" becomes /home/u/out/../a: the dot goes and the two dots stay.
    for (const std::filesystem::path& part : std::filesystem::path(given)) {
      if (part != ".") absolute /= part;
    }
    given = absolute.string();
  }
}

std::string UsageText() {
  // Indexed by TOptionGroup, so the order must match the enum.
  static const char* headings[] = {"Viewing", "Capture and recording", "Diagnostics"};
  std::string text =
      "Usage: pelmit [options]\n"
      "Without options the intro runs full screen at 1024 x 768 until Esc.\n"
      "Keys: 1 and 2 recolour, i shows the information line, space starts random mode after\n"
      "the show, Alt+Enter toggles full screen, Esc quits.\n";
  constexpr std::size_t kHelpColumn = 22;
  // The table is scanned once per group, so its rows need not be sorted by group.
  for (int group = ogViewing; group <= ogDiagnostics; ++group) {
    text += std::string("\n") + headings[group] + ":\n";
    for (const TOptionRow& row : OptionTable()) {
      if (row.group != group) continue;
      std::string left = std::string("  ") + row.name;
      // Switches have no placeholder and show their name alone.
      if (row.value) left += std::string(" ") + row.value;
      // Two spaces at least: the manual page is made from this text and splits it there.
      left.resize(std::max(kHelpColumn, left.size() + 2), ' ');
      // The help text is printed line by line: the first line follows the option's name, and later
      // ones are indented by kHelpColumn spaces. "  --size WxH" has 12 characters and is padded to
      // 22, while "  --frame-digests FILE" already has 22 and grows to 24, which shifts its first
      // line two columns right. A row with empty help would not be printed, not even its name.
      std::string help = row.help;
      std::size_t start = 0;
      while (start < help.size()) {
        // The last line has no newline after it. find then returns npos, which min turns into the
        // text's length, and the next start lies past the end.
        const std::size_t end = std::min(help.find('\n', start), help.size());
        text += (start == 0 ? left : std::string(kHelpColumn, ' ')) +
                help.substr(start, end - start) + "\n";
        start = end + 1;
      }
    }
  }
  return text;
}

}  // namespace app
