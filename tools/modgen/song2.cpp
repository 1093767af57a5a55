// The closing tune, in F major at 100 beats per minute: soft drums, a round bass, a pad of open
// fifths (it fits major and minor chords alike) and an electric piano. Twelve positions play,
// about 115 s; the module also keeps alternative takes of most patterns that are not played.

#include <string_view>
#include <vector>

#include "tools/modgen/composer.h"
#include "tools/modgen/instruments.h"
#include "tools/modgen/songs.h"
#include "tools/modgen/tracker.h"

namespace modgen {
namespace {

// These values serve as the module's sample numbers, which start at 1 because 0 means no sample.
// The order must match the list in Instruments(), where number n sits at index n - 1.
enum Instrument { kKick = 1, kSnare, kHat, kBass, kPad, kPiano };

// The sample lengths add up to the 25,176 bytes the module is laid out for.
std::vector<Sample> Instruments() {
  std::vector<Sample> samples = {
      MakeKick("soft kick", {3000, 0.12, 0.95, 0x50f7}),
      MakeSnare("brushed snare", {3200, 0.1, 0.2, 0xb125}),
      MakeHat("shaker hat", {1400, 0.015, 0.2, 0x5ac3}),
      MakeBass("round bass", 2176, 1.0),
      MakePad("open fifths", 9800, 6400, {2, 3, 4, 6}, 0xf1f7),
      MakeTinePiano("tine piano", 5600, 2048),
  };
  // The format's volumes run from 0 to 64, so the pad starts a little under half of full volume
  // and the piano at about 72 percent.
  samples[kPad - 1].volume = 30;
  samples[kPiano - 1].volume = 46;
  return samples;
}

Band TheBand() {
  Band band;
  band.kick = kKick;
  band.snare = kSnare;
  band.hat = kHat;
  band.bass = kBass;
  band.padMinor = kPad;
  band.padMajor = kPad;
  band.lead = kPiano;
  // In the numbering that starts at C-1 = 0 these three are 4, 17 and 5. A misspelt name throws
  // here, before any pattern is composed.
  band.bassLowest = ParseNote("E-1");
  band.padLowest = ParseNote("F-2");
  band.pluckLowest = ParseNote("F-1");
  return band;
}

// A drum string covers one bar with one character per row, 16 rows at four to the beat, so an edit
// must keep the length.
constexpr std::string_view kQuiet = "................";
constexpr std::string_view kTick = "..h...h...h...h.";
constexpr std::string_view kGroove = "K.h.S.h.K.hKS.h.";
constexpr std::string_view kGrooveB = "K.h.S.hhK.h.S.hs";
constexpr std::string_view kFill = "K.h.S.h.s.s.SsSS";

constexpr std::string_view kBassLong = "R...............";
constexpr std::string_view kBassStep = "R.....R.R...F...";
constexpr std::string_view kBassWalk = "R.R...O.R...F.O.";
constexpr std::string_view kBassLast =
    "R...............................................................";

// B flat is spelt A#, the only form ParseNote knows. This row ends on C, which pulls back to F, so
// it can repeat; kBack comes to rest on F instead.
constexpr std::string_view kHome = "F Dm A# C";
constexpr std::string_view kTurn = "Gm A# F C";
constexpr std::string_view kBack = "Dm A# C F";

// Each entry is a note and its length in rows, with double spaces between bars. The lengths must
// add up to 64: here 6+2+8, 4+4+8, 6+2+4+4 and 12+4 make four bars of 16.
constexpr std::string_view kMelodyA1 =
    "A-2:6 G-2:2 F-2:8  A-2:4 C-3:4 D-3:8  D-3:6 C-3:2 A#2:4 A-2:4  G-2:12 ---:4";
constexpr std::string_view kMelodyA2 =
    "C-3:6 A-2:2 F-2:8  F-3:4 E-3:4 D-3:8  D-3:4 F-3:4 E-3:4 D-3:4  C-3:16";
constexpr std::string_view kMelodyB1 =
    "A#2:4 A-2:4 G-2:8  D-3:6 C-3:2 A#2:8  A-2:4 C-3:4 F-3:8  E-3:8 G-2:8";
constexpr std::string_view kMelodyB2 =
    "F-2:4 A-2:4 D-3:8  F-3:6 D-3:2 A#2:8  C-3:4 E-3:4 G-3:8  F-3:16";
constexpr std::string_view kLastNotes = "A-2:8 C-3:8 F-3:32 ---:16";

// Fills in the levels the tune shares; callers then change single fields where a pattern differs.
// An empty melody selects the plucked lead at level 22, while a given melody leaves the lead at
// the section's default level. The texts passed in are literals that live as long as the program,
// so views of them stay valid.
Section Band4(std::string_view chords, std::array<std::string_view, kBars> drums,
              std::string_view bass, PadStyle pad, std::string_view melody) {
  Section s{.chords = chords};
  s.drums = drums;
  s.drumLevel = 38;
  s.bass = bass;
  s.bassLevel = 30;
  s.pad = pad;
  s.padLevel = 30;
  if (melody.empty()) {
    s.lead = LeadStyle::kPluck;
    s.leadLevel = 22;
  } else {
    s.lead = LeadStyle::kMelody;
    s.melody = melody;
  }
  return s;
}

// The twelve patterns that play, in order.
std::vector<Section> PlayedSections() {
  using enum PadStyle;
  std::vector<Section> s;
  Section opening = Band4(kHome, {kQuiet, kQuiet, kQuiet, kQuiet}, "", kSwell, "");
  opening.leadLevel = 18;
  // Only the opening sets a tempo, since a tracker keeps its tempo until told otherwise. At 100
  // beats per minute the 64 rows are 16 beats or 9.6 s, and twelve patterns make 115.2 s.
  opening.tempo = 100;
  s.push_back(opening);
  s.push_back(Band4(kHome, {kTick, kTick, kTick, kTick}, kBassLong, kSwell, ""));
  s.push_back(Band4(kHome, {kGroove, kGroove, kGroove, kGrooveB}, kBassStep, kHeld, kMelodyA1));
  s.push_back(Band4(kHome, {kGroove, kGroove, kGroove, kGrooveB}, kBassStep, kHeld, kMelodyA2));
  s.push_back(Band4(kTurn, {kGroove, kGrooveB, kGroove, kGrooveB}, kBassWalk, kHeld, kMelodyB1));
  s.push_back(Band4(kBack, {kGroove, kGrooveB, kGroove, kFill}, kBassWalk, kHeld, kMelodyB2));
  s.push_back(Band4(kHome, {kTick, kTick, kTick, kTick}, kBassLong, kSwell, ""));
  s.push_back(Band4(kHome, {kGrooveB, kGroove, kGrooveB, kGroove}, kBassWalk, kHeld, kMelodyA1));
  s.push_back(Band4(kHome, {kGrooveB, kGroove, kGrooveB, kGroove}, kBassWalk, kHeld, kMelodyA2));
  s.push_back(Band4(kTurn, {kGroove, kGrooveB, kGroove, kGrooveB}, kBassWalk, kHeld, kMelodyB1));
  s.push_back(Band4(kBack, {kGroove, kGrooveB, kGroove, kFill}, kBassWalk, kHeld, kMelodyB2));
  Section last = Band4("F F F F", {kTick, kTick, kQuiet, kQuiet}, kBassLast, kSwell, kLastNotes);
  last.leadLevel = 40;
  // The two notes before the final F-3 last 8 rows each, so the fade starts on the row where that
  // note enters.
  last.fadeFromRow = 16;
  s.push_back(last);
  return s;
}

// Alternative takes kept in the module: of each middle pattern one without drums and one
// without the lead, and an ending that keeps the drums going.
std::vector<Section> AlternativeSections(const std::vector<Section>& played) {
  std::vector<Section> takes;
  // Leaves out the first and last patterns: with twelve played, i runs from 1 to 10 and gives 20
  // takes, and the ending makes 21. Comparing i + 1 avoids unsigned wrap-around on an empty list,
  // but back() below still needs at least one section.
  for (std::size_t i = 1; i + 1 < played.size(); ++i) {
    Section unplugged = played[i];
    unplugged.drums = {kQuiet, kQuiet, kQuiet, kQuiet};
    unplugged.pad = PadStyle::kSwell;
    takes.push_back(unplugged);

    Section dub = played[i];
    dub.lead = LeadStyle::kOff;
    dub.bass = kBassWalk;
    dub.drums = {kGroove, kGrooveB, kGroove, kFill};
    takes.push_back(dub);
  }
  // The copy keeps the closing fade, bass and melody, so only the drums differ from the played
  // ending.
  Section ending = played.back();
  ending.drums = {kGroove, kGroove, kGrooveB, kTick};
  takes.push_back(ending);
  return takes;
}

}  // namespace

Module ComposeSong2() {
  Module m;
  m.title = "after the embers";
  m.signature = "4CHN";
  m.restartByte = 0;
  const Band band = TheBand();
  const std::vector<Section> played = PlayedSections();
  for (const Section& section : played) {
    // The index is read before the push, so it names the pattern about to be added: 0 to 11 here,
    // 12 to 32 for the takes below. Equal sections, such as those at 1 and 6, still get a pattern
    // each.
    m.songOrder.push_back(static_cast<int>(m.patterns.size()));
    m.patterns.push_back(Compose(band, section));
  }
  for (const Section& section : AlternativeSections(played)) {
    m.unplayedOrder.push_back(static_cast<int>(m.patterns.size()));
    m.patterns.push_back(Compose(band, section));
  }
  m.samples = Instruments();
  return m;
}

}  // namespace modgen
