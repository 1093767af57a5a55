// The main tune, in A minor at 144 beats per minute. Each position lasts 6.67 s, so the 36
// positions follow the show: a quiet opening under the first picture, a groove from the
// "presents" caption on, two themes, a breakdown, a driving middle, a build from 153 s, the
// climax from 180 s, and a last chord at 233 s, just after the show stops the tune.

#include <string_view>
#include <vector>

#include "tools/modgen/composer.h"
#include "tools/modgen/instruments.h"
#include "tools/modgen/songs.h"
#include "tools/modgen/tracker.h"

namespace modgen {
namespace {

// Each value is a sample number, one more than the sample's index in Instruments(), because 0 in a
// cell means that the channel keeps its sample. Both lists must stay in the same order.
enum Instrument { kKick = 1, kSnare, kHat, kCrash, kBass, kPadMinor, kPadMajor, kLead };

// The sample lengths add up to the 115,960 bytes the module is laid out for.
std::vector<Sample> Instruments() {
  // To lengthen one sample, shorten another by as much. The loops must also stay whole cycles:
  // 19200 is 300 pad cycles and 4096 is 128 lead cycles. Both pads share their lengths, so minor
  // and major chords swell and loop alike.
  std::vector<Sample> samples = {
      MakeKick("deep kick", {4800, 0.16, 0.9, 0x4b1c}),
      MakeSnare("clap snare", {5600, 0.12, 0.35, 0x5a4e}),
      MakeHat("tight hat", {1800, 0.02, 0.45, 0x4a7e}),
      MakeCrashKick("crash on the one", {16000, 0.3, 0.45, 0xc4a5}),
      MakeBass("saw bass", 3200, 0.5),
      MakePad("minor pad", 39208, 19200, {10, 12, 15, 20}, 0x9ad1),
      MakePad("major pad", 39208, 19200, {4, 5, 6, 8}, 0x9ad2),
      MakeLead("twin saw lead", 6144, 4096),
  };
  samples[kHat - 1].volume = 64;
  samples[kPadMinor - 1].volume = 34;
  samples[kPadMajor - 1].volume = 34;
  // This volume is what a melody gets when its leadLevel stays 0, as in the kDriving sections.
  // Held pads likewise play at the 34 set above.
  samples[kLead - 1].volume = 40;
  return samples;
}

Band TheBand() {
  Band band;
  band.kick = kKick;
  band.snare = kSnare;
  band.hat = kHat;
  band.crash = kCrash;
  band.bass = kBass;
  band.padMinor = kPadMinor;
  band.padMajor = kPadMajor;
  band.lead = kLead;
  band.bassLowest = ParseNote("E-1");
  band.padLowest = ParseNote("F-2");
  // The lead sounds an octave higher than a pad at the same note, so F-1 here is the same pitch as
  // the pads' F-2.
  band.pluckLowest = ParseNote("F-1");
  return band;
}

// Drum bars.
constexpr std::string_view kQuiet = "................";
// Four characters make a beat, so these hats fall on rows 2, 6, 10 and 14, halfway between the
// beats.
constexpr std::string_view kHatsOff = "..h...h...h...h.";
constexpr std::string_view kPulse = "k.h...h.k.h...h.";
constexpr std::string_view kFloor = "K.h.K.h.K.h.K.h.";
constexpr std::string_view kBeat = "K.h.S.h.K.h.S.h.";
constexpr std::string_view kBeatB = "K.h.S.hKK.h.S.hh";
// The crash sample contains a kick of its own, so C takes the place of the first K.
constexpr std::string_view kCrashIn = "C...S.h.K.h.S.h.";
constexpr std::string_view kDrive = "K.hhS.hhK.hKS.hh";
constexpr std::string_view kDriveB = "K.hhS.hhK.hhS.Sh";
constexpr std::string_view kCrashDrive = "C..hS.hhK.hKS.hh";
constexpr std::string_view kFill = "K.h.S.h.S.S.SSSS";
constexpr std::string_view kRoll = "S.S.S.S.SSSSSSSS";
constexpr std::string_view kRollSoft = "s.s.s.s.s.s.s.s.";
// Soft hits in the first half and loud ones in the second make the bar grow into the next pattern.
constexpr std::string_view kRollUp = "s.s.s.s.S.S.S.S.";
constexpr std::string_view kRoll16 = "ssssssssSSSSSSSS";
constexpr std::string_view kHit = "C...............";

// Bass bars.
constexpr std::string_view kBassLong = "R...............";
constexpr std::string_view kBassHalf = "R.......R.......";
constexpr std::string_view kBassPump = "R.O.R.O.R.O.R.O.";
constexpr std::string_view kBassEighths = "R.R.O.R.R.R.O.R.";
// The '-' rows silence the note instead of letting it ring, which gives the running line its
// short, separate notes.
constexpr std::string_view kBassDrive = "R-RO-RO-R-RO-ROR";
// This is the 64-character form: a 16-character bar would repeat and strike the root four times.
constexpr std::string_view kBassLast =
    "R...............................................................";

// Progressions, one chord a bar.
constexpr std::string_view kHome = "Am F C G";
// The closing E major chord is the dominant of A minor and pulls back to Am. Its third is G#, so
// melodies over it use G# and not G.
constexpr std::string_view kAway = "Dm F G E";
constexpr std::string_view kBack = "Dm F G Am";
constexpr std::string_view kRise = "F G Am Am";
constexpr std::string_view kEdge = "F G E E";

// Melodies.
constexpr std::string_view kThemeA1 =
    "A-2:4 C-3:4 B-2:2 A-2:2 E-2:4  F-2:6 E-2:2 F-2:4 A-2:4  "
    "G-2:4 E-2:4 C-2:4 E-2:4  D-2:6 B-1:2 D-2:4 G-2:4";
constexpr std::string_view kThemeA2 =
    "E-3:4 D-3:2 C-3:2 B-2:4 A-2:4  A-2:4 C-3:4 F-3:4 E-3:4  "
    "E-3:6 D-3:2 C-3:4 G-2:4  B-2:4 D-3:4 B-2:4 G-2:4";
// Same as kThemeA2 up to the last bar, which climbs to a held G-3. Like every melody it must add
// up to 64 rows; here that bar is 4 + 2 + 2 + 8 = 16.
constexpr std::string_view kThemeA2Turn =
    "E-3:4 D-3:2 C-3:2 B-2:4 A-2:4  A-2:4 C-3:4 F-3:4 E-3:4  "
    "E-3:6 D-3:2 C-3:4 G-2:4  B-2:4 D-3:2 E-3:2 G-3:8";
constexpr std::string_view kThemeB1 =
    "F-2:4 A-2:4 D-3:6 C-3:2  C-3:4 A-2:4 F-2:4 A-2:4  "
    "B-2:4 D-3:4 G-3:4 F-3:2 D-3:2  E-3:8 D-3:2 C-3:2 B-2:2 G#2:2";
constexpr std::string_view kThemeB2 =
    "A-2:2 D-3:2 F-3:4 E-3:4 D-3:4  C-3:4 F-3:4 A-3:4 G-3:4  "
    "F-3:4 D-3:4 B-2:4 G-2:4  A-2:12 ---:4";
constexpr std::string_view kThemeB3 =
    "F-3:4 E-3:4 D-3:4 C-3:4  B-2:4 D-3:4 G-3:8  "
    "G#3:4 E-3:4 B-2:4 G#2:4  E-3:8 ---:8";
constexpr std::string_view kRiseHook = "C-3:8 B-2:8 D-3:8 C-3:8 A-2:16 E-3:16";
constexpr std::string_view kEdgeHook = "A-2:8 B-2:8 D-3:8 B-2:8 G#2:16 B-2:8 E-3:8";
// Notes of three rows pull against the four-row beat: in the first bar they start on rows 0, 3, 6,
// 8, 11 and 14.
constexpr std::string_view kSyncopated =
    "A-2:3 A-2:3 C-3:2 E-3:3 D-3:3 C-3:2  C-3:3 C-3:3 A-2:2 F-3:4 E-3:4  "
    "E-3:3 E-3:3 G-3:2 E-3:3 D-3:3 C-3:2  D-3:3 D-3:3 B-2:2 G-2:4 B-2:4";
// One note a bar over kEdge: the roots of F and G, then the third and the fifth of E.
constexpr std::string_view kClimb = "F-3:16 G-3:16 G#3:16 B-3:16";
constexpr std::string_view kPeakA1 =
    "E-3:4 A-3:4 G-3:2 E-3:2 C-3:4  F-3:6 E-3:2 C-3:4 A-2:4  "
    "G-3:4 E-3:4 C-3:4 E-3:4  D-3:6 B-2:2 D-3:4 G-3:4";
// The peak melodies reach B-3, the top of ProTracker's classic three octaves, so they cannot
// simply be moved up.
constexpr std::string_view kPeakA2 =
    "A-3:4 G-3:2 E-3:2 D-3:4 C-3:4  C-3:4 F-3:4 A-3:4 G-3:4  "
    "G-3:6 F-3:2 E-3:4 C-3:4  D-3:4 G-3:4 B-3:4 A-3:4";
constexpr std::string_view kPeakB =
    "A-3:4 F-3:4 D-3:6 F-3:2  A-3:4 G-3:4 F-3:4 C-3:4  "
    "D-3:4 G-3:4 B-3:6 A-3:2  G#3:8 B-3:4 E-3:4";
constexpr std::string_view kPeakRun =
    "A-3:2 G-3:2 E-3:2 C-3:2 E-3:4 A-3:4  A-3:2 G-3:2 F-3:2 C-3:2 F-3:4 A-3:4  "
    "G-3:2 E-3:2 C-3:2 E-3:2 G-3:4 B-3:4  B-3:4 A-3:4 G-3:4 D-3:4";
constexpr std::string_view kPeakLast =
    "E-3:4 A-3:4 B-3:4 A-3:4  F-3:4 A-3:4 C-3:4 F-3:4  "
    "G-3:4 E-3:4 C-3:4 E-3:4  D-3:4 G-3:4 B-3:8";
constexpr std::string_view kLastNote = "A-2:48 ---:16";

// The helpers below take a Section by value and return the changed copy, so they can be nested,
// and where two set the same field the outer one wins. A Section only views its texts, which works
// because they are all literals or constants.
Section Pluck(std::string_view chords, int level) {
  Section s{.chords = chords};
  s.lead = LeadStyle::kPluck;
  s.leadLevel = level;
  return s;
}

// leadLevel is left at 0, the sample's own volume, unless Soft or At sets it.
Section Sung(std::string_view chords, std::string_view melody) {
  Section s{.chords = chords};
  s.lead = LeadStyle::kMelody;
  s.melody = melody;
  s.vibrato = true;
  return s;
}

Section Drums(Section s, std::array<std::string_view, kBars> bars, int level) {
  s.drums = bars;
  s.drumLevel = level;
  return s;
}

Section Bass(Section s, std::string_view bass, int level) {
  s.bass = bass;
  s.bassLevel = level;
  return s;
}

Section Pads(Section s, PadStyle style, int level) {
  s.pad = style;
  s.padLevel = level;
  return s;
}

Section Soft(Section s, int leadLevel) {
  s.leadLevel = leadLevel;
  return s;
}

Section Sparkling(Section s) {
  s.sparkle = true;
  return s;
}

// How loud each part of the tune is: the sections grow louder towards the climax mostly
// through the bass and the drums, which carry most of the energy.
struct Levels {
  int drums, bass, pads, lead;
};
// The pads' 0 does no harm here: kHeld, the style used with this row and kThemes, ignores
// padLevel.
constexpr Levels kGroove = {46, 26, 0, 30};
constexpr Levels kThemes = {50, 29, 0, 32};
constexpr Levels kDriving = {58, 37, 42, 0};
constexpr Levels kBuilding = {60, 40, 44, 44};
constexpr Levels kClimax = {64, 50, 52, 56};

Section At(Section s, const Levels& levels, std::array<std::string_view, kBars> drums,
           std::string_view bass, PadStyle pad) {
  s.drums = drums;
  s.drumLevel = levels.drums;
  s.bass = bass;
  s.bassLevel = levels.bass;
  s.pad = pad;
  s.padLevel = levels.pads;
  // Broken chords keep the level given to Pluck: in kGroove, Pluck(kHome, 20) stays at 20, while a
  // melody gets 30. A 0, as in kDriving, leaves the melody's level as it was.
  if (s.lead == LeadStyle::kMelody && levels.lead > 0) s.leadLevel = levels.lead;
  return s;
}

// Pattern number = index.
std::vector<Section> Sections() {
  using enum PadStyle;
  // ComposeSong1 refers to these sections by index, so new ones belong at the end; inserting one
  // earlier means renumbering songOrder.
  std::vector<Section> s;
  // Opening, under the first picture: pads, then bass, hats and a first hint of the theme.
  Section opening = Pads(Pluck(kHome, 10), kSwell, 30);
  // Only this section sets a tempo. The others leave it at 0 and keep this one, so this pattern
  // has to be played first.
  opening.tempo = 144;
  s.push_back(opening);
  s.push_back(Bass(Pads(Pluck(kHome, 14), kSwell, 34), kBassLong, 24));
  s.push_back(Drums(Bass(Pads(Soft(Sung(kHome, kThemeA1), 24), kSwell, 36), kBassHalf, 26),
                    {kHatsOff, kHatsOff, kHatsOff, kHatsOff}, 40));
  s.push_back(Drums(Bass(Pads(Soft(Sung(kHome, kThemeA2), 28), kSwell, 38), kBassHalf, 28),
                    {kPulse, kPulse, kPulse, kRollUp}, 46));
  // The "presents" caption: the groove starts.
  s.push_back(At(Pluck(kHome, 20), kGroove, {kFloor, kFloor, kFloor, kFill}, kBassPump, kHeld));
  s.push_back(At(Pluck(kHome, 22), kGroove, {kBeat, kBeat, kBeat, kBeatB}, kBassPump, kHeld));
  s.push_back(At(Sung(kRise, kRiseHook), kGroove, {kBeat, kBeat, kBeat, kBeatB}, kBassPump, kHeld));
  s.push_back(
      At(Sung(kEdge, kEdgeHook), kGroove, {kBeat, kBeat, kFill, kRoll16}, kBassPump, kHeld));
  // First theme, twice, the second time turning towards the second theme.
  s.push_back(
      At(Sung(kHome, kThemeA1), kThemes, {kCrashIn, kBeat, kBeat, kBeatB}, kBassEighths, kHeld));
  // The order plays 8, 9, 8, 10, so the theme comes round twice and only the second answer has the
  // turn.
  s.push_back(
      At(Sung(kHome, kThemeA2), kThemes, {kBeat, kBeat, kBeat, kBeatB}, kBassEighths, kHeld));
  s.push_back(
      At(Sung(kHome, kThemeA2Turn), kThemes, {kBeat, kBeat, kBeat, kFill}, kBassEighths, kHeld));
  // Second theme.
  s.push_back(
      At(Sung(kAway, kThemeB1), kThemes, {kCrashIn, kBeatB, kBeat, kBeatB}, kBassEighths, kHeld));
  s.push_back(
      At(Sung(kBack, kThemeB2), kThemes, {kBeat, kBeatB, kBeat, kBeatB}, kBassEighths, kHeld));
  s.push_back(
      At(Sung(kEdge, kThemeB3), kThemes, {kBeat, kBeat, kBeat, kRoll}, kBassEighths, kHeld));
  // Breakdown, then a build back in.
  s.push_back(Drums(Bass(Pads(Pluck(kHome, 22), kSwell, 40), kBassLong, 28),
                    {kHatsOff, kHatsOff, kHatsOff, kHatsOff}, 44));
  // The bars go from pulse to rising roll to sixteenths, and the drum level is 56 after the
  // breakdown's 44.
  s.push_back(Drums(Bass(Pads(Soft(Sung(kRise, kRiseHook), 34), kSwell, 40), kBassHalf, 32),
                    {kPulse, kPulse, kRollUp, kRoll16}, 56));
  // The driving middle: sixteenth hats, a running bass, chopped chords, a glittering lead.
  s.push_back(At(Sparkling(Sung(kHome, kThemeA1)), kDriving, {kCrashDrive, kDrive, kDrive, kDriveB},
                 kBassDrive, kGated));
  s.push_back(At(Sparkling(Sung(kHome, kThemeA2)), kDriving, {kDrive, kDrive, kDrive, kDriveB},
                 kBassDrive, kGated));
  s.push_back(At(Sparkling(Sung(kAway, kThemeB1)), kDriving, {kCrashDrive, kDrive, kDrive, kDriveB},
                 kBassDrive, kGated));
  s.push_back(At(Sparkling(Sung(kBack, kThemeB2)), kDriving, {kDrive, kDrive, kDrive, kFill},
                 kBassDrive, kGated));
  s.push_back(At(Sung(kHome, kSyncopated), kDriving, {kCrashDrive, kDrive, kDrive, kDriveB},
                 kBassDrive, kGated));
  // The build towards the climax.
  s.push_back(
      At(Sung(kHome, kSyncopated), kBuilding, {kDrive, kDrive, kDrive, kDriveB}, kBassPump, kHeld));
  s.push_back(
      At(Sung(kEdge, kThemeB3), kBuilding, {kBeat, kBeat, kDrive, kFill}, kBassPump, kHeld));
  // The drums drop out for a bar and return step by step, which leaves room for the climb that
  // follows.
  s.push_back(
      At(Pluck(kHome, 30), kBuilding, {kQuiet, kHatsOff, kRollSoft, kRollUp}, kBassLong, kGated));
  s.push_back(
      At(Sung(kEdge, kClimb), kBuilding, {kFloor, kFloor, kRollUp, kRoll16}, kBassPump, kGated));
  // The climax, while the title burns.
  s.push_back(At(Sparkling(Sung(kHome, kPeakA1)), kClimax,
                 {kCrashDrive, kDrive, kCrashDrive, kDriveB}, kBassDrive, kGated));
  s.push_back(At(Sparkling(Sung(kHome, kPeakA2)), kClimax,
                 {kCrashDrive, kDrive, kCrashDrive, kDriveB}, kBassDrive, kGated));
  s.push_back(At(Sparkling(Sung(kAway, kPeakB)), kClimax, {kCrashDrive, kDrive, kCrashDrive, kFill},
                 kBassDrive, kGated));
  s.push_back(At(Sparkling(Sung(kHome, kPeakRun)), kClimax,
                 {kCrashDrive, kDrive, kCrashDrive, kDriveB}, kBassDrive, kGated));
  // Played once in place of kPeakRun on the second round; its snare roll leads into the final hit.
  s.push_back(At(Sparkling(Sung(kHome, kPeakLast)), kClimax,
                 {kCrashDrive, kDrive, kCrashDrive, kRoll}, kBassDrive, kGated));
  // The last chord, fading.
  Section last =
      Drums(Bass(Pads(Soft(Sung("Am Am Am Am", kLastNote), 44), kSwell, 44), kBassLast, 36),
            {kHit, kQuiet, kQuiet, kQuiet}, 64);
  // The fade starts two beats in and lasts the remaining 56 rows, nearly six seconds at this
  // tempo.
  last.fadeFromRow = 8;
  s.push_back(last);
  return s;
}

}  // namespace

Module ComposeSong1() {
  Module m;
  m.title = "kindling circuit";
  // The usual mark of a four-channel module with 31 samples, by which players recognise the
  // format.
  m.signature = "M.K.";
  m.restartByte = 127;
  // Patterns 8, 11, 25, 26 and 27 are played twice but stored once, so 36 positions need 31
  // patterns. The highest number must be that of the last section, 30, or Serialize throws.
  m.songOrder = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  8,  10, 11, 12, 11, 13, 14, 15,
                 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 25, 26, 27, 29, 30};
  const Band band = TheBand();
  for (const Section& section : Sections()) m.patterns.push_back(Compose(band, section));
  m.samples = Instruments();
  return m;
}

}  // namespace modgen
