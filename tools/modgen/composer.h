#pragma once
// Turns a compact description of four bars of a four-piece band into a pattern. Both songs
// use the same line-up: channel 0 drums, 1 bass, 2 chords, 3 lead; a bar is 16 rows.

#include <array>
#include <string_view>

#include "tools/modgen/mod_file.h"

namespace modgen {

inline constexpr int kDrumChannel = 0;
inline constexpr int kBassChannel = 1;
inline constexpr int kChordChannel = 2;
inline constexpr int kLeadChannel = 3;
inline constexpr int kRowsPerBar = 16;
inline constexpr int kBars = kRows / kRowsPerBar;

// Sample numbers (1-based, 0 = the band has none) and where each instrument sits.
struct Band {
  int kick = 0, snare = 0, hat = 0, crash = 0;
  int bass = 0;
  int padMinor = 0, padMajor = 0;
  int lead = 0;
  int bassLowest = 0;   // lowest note a bass root may take
  int padLowest = 0;    // lowest note a chord root may take
  int pluckLowest = 0;  // lowest root of the lead's broken chords
};

enum class PadStyle {
  kOff,
  kSwell,  // each new chord swells in at padLevel
  kHeld,   // each new chord starts past its swell, at the sample's own volume
  kGated,  // as kHeld, chopped rhythmically by the gate string
};

enum class LeadStyle {
  kOff,
  kPluck,   // broken chords in eighths, short notes, at leadLevel
  kMelody,  // the melody text
};

struct Section {
  // Four chords, one per bar: "Am F C G", "A# Dm" ... (sharps only).
  std::string_view chords;
  // Per bar, 16 characters: K/k kick loud/soft, S/s snare, H/h hat, C crash, '.' nothing.
  std::array<std::string_view, kBars> drums = {"................", "................",
                                               "................", "................"};
  int drumLevel = 64;
  // 16 characters repeated on every bar, or 64 for the whole pattern: R root, O octave up,
  // F fifth up, '-' silence, '.' let ring. Empty for no bass.
  std::string_view bass;
  int bassLevel = 48;
  PadStyle pad = PadStyle::kOff;
  int padLevel = 32;  // for kSwell
  // 16 characters for kGated: X open, x nearly closed, '.' unchanged.
  std::string_view gate = "X.xXX.xXX.xXX.xX";
  LeadStyle lead = LeadStyle::kOff;
  // Tokens NOTE:ROWS adding up to 64 rows; NOTE is like A-2 or G#3, or --- for silence.
  std::string_view melody;
  int leadLevel = 0;     // 0: the sample's own volume, which frees the note's effect
  bool vibrato = false;  // on notes of six rows and more
  bool sparkle = false;  // octave arpeggio on long notes
  int tempo = 0;         // beats per minute set on the first row, 0 to keep
  int fadeFromRow = -1;  // every part fades out from this row to the end
};

Pattern Compose(const Band& band, const Section& section);

}  // namespace modgen
