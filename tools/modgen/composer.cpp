/*
 * Turns a band (sample numbers and lowest notes) and a section (parts written as text) into one
 * tracker pattern of four bars. Compose parses the chords first, because bass, pads and plucks
 * take their notes from them, and then lets each part write to its own channel. Effects are the
 * scarce resource: the fade and the tempo run last and use slots the notes left free. Malformed
 * text ends in an exception, so no partly written pattern is returned.
 */
#include "tools/modgen/composer.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/modgen/tracker.h"

namespace modgen {
namespace {

struct Chord {
  int root = 0;  // semitones above C
  bool minor = false;
};

// Being [[noreturn]], it can end BarChar, which has no value to return for a bad length.
[[noreturn]] void Fail(const std::string& what) {
  throw std::logic_error("modgen: " + what);
}

std::vector<Chord> ParseChords(std::string_view text) {
  // The index of a letter is its semitone above C, with dots holding the places of the sharps: F
  // is at 5, G at 7. The dot itself must be refused below, since the search would find it.
  static constexpr std::string_view kLetters = "C.D.EF.G.A.B";
  std::vector<Chord> chords;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    const auto letter = kLetters.find(text[i]);
    if (letter == std::string_view::npos || text[i] == '.')
      Fail("bad chord in " + std::string(text));
    Chord chord{static_cast<int>(letter), false};
    ++i;
    // The comma keeps both actions under the `if`. The remainder wraps B# round to C, and "F#m"
    // gives root 6, minor.
    if (i < text.size() && text[i] == '#') chord.root = (chord.root + 1) % 12, ++i;
    if (i < text.size() && text[i] == 'm') chord.minor = true, ++i;
    chords.push_back(chord);
  }
  if (chords.size() != kBars) Fail("need four chords: " + std::string(text));
  return chords;
}

// The note of pitch class `root` at or above `lowest`.
int PlaceRoot(int root, int lowest) {
  // Adding 12 before the last remainder keeps it from going negative. Root 9 with lowest 14 gives
  // 14 + (9 - 2) = 21; root 0 with lowest 9 gives 9 + 3 = 12.
  return lowest + ((root - lowest % 12) + 12) % 12;
}

std::uint8_t Volume(int level) {
  return static_cast<std::uint8_t>(std::clamp(level, 0, 64));
}

char BarChar(std::string_view text, int row) {
  // A part of one bar repeats in every bar, while a full-length part is read straight through.
  if (text.size() == kRowsPerBar) return text[static_cast<std::size_t>(row % kRowsPerBar)];
  if (text.size() == kRows) return text[static_cast<std::size_t>(row)];
  Fail("a part must have 16 or 64 rows: " + std::string(text));
}

void WriteDrums(Pattern& p, const Band& band, const Section& s) {
  for (int bar = 0; bar < kBars; ++bar) {
    const std::string_view text = s.drums[static_cast<std::size_t>(bar)];
    if (text.size() != kRowsPerBar) Fail("a drum bar needs 16 rows: " + std::string(text));
    for (int step = 0; step < kRowsPerBar; ++step) {
      int sample = 0;
      int level = 0;
      switch (text[static_cast<std::size_t>(step)]) {
        case '.':
          // Continues the step loop, not just the switch, so the cell stays untouched.
          continue;
        case 'K':
          sample = band.kick, level = 64;
          break;
        case 'k':
          sample = band.kick, level = 40;
          break;
        case 'S':
          sample = band.snare, level = 58;
          break;
        case 's':
          sample = band.snare, level = 26;
          break;
        case 'H':
          sample = band.hat, level = 44;
          break;
        case 'h':
          sample = band.hat, level = 28;
          break;
        case 'C':
          sample = band.crash, level = 64;
          break;
        default:
          Fail("bad drum in " + std::string(text));
      }
      // Sample number 0 means the band lacks that drum.
      if (sample == 0) Fail("the band has no such drum: " + std::string(text));
      const int note = sample == band.hat ? kHighestNote : ParseNote("C-3");
      // The drum level scales the stroke's own level: a snare of 58 at drumLevel 32 plays at 29.
      p.At(bar * kRowsPerBar + step, kDrumChannel) =
          WithEffect(NoteCell(sample, note), kSetVolume, Volume(level * s.drumLevel / 64));
    }
  }
}

void WriteBass(Pattern& p, const Band& band, const Section& s, const std::vector<Chord>& chords) {
  if (s.bass.empty()) return;
  for (int row = 0; row < kRows; ++row) {
    const int root =
        PlaceRoot(chords[static_cast<std::size_t>(row / kRowsPerBar)].root, band.bassLowest);
    int note = 0;
    switch (BarChar(s.bass, row)) {
      case '.':
        continue;
      case '-':
        // A dash silences the bass by volume without striking a note, whereas a dot lets the last
        // one sound on.
        AddEffect(p, row, kBassChannel, kSetVolume, 0);
        continue;
      case 'R':
        note = root;
        break;
      case 'O':
        note = root + 12;
        break;
      case 'F':
        note = root + 7;
        break;
      default:
        Fail("bad bass step in " + std::string(s.bass));
    }
    p.At(row, kBassChannel) =
        WithEffect(NoteCell(band.bass, note), kSetVolume, Volume(s.bassLevel));
  }
}

// Far enough into a pad to have left its swell behind (in units of 256 samples).
constexpr std::uint8_t kPastSwell = 0x1C;

void WritePads(Pattern& p, const Band& band, const Section& s, const std::vector<Chord>& chords) {
  if (s.pad == PadStyle::kOff) return;
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = chords[static_cast<std::size_t>(bar)];
    const int row = bar * kRowsPerBar;
    // A chord repeated from the bar before is not struck again, so the pad sounds on across the
    // bar line. The first bar always strikes.
    const bool same = bar > 0 && chord.root == chords[static_cast<std::size_t>(bar) - 1].root &&
                      chord.minor == chords[static_cast<std::size_t>(bar) - 1].minor;
    if (!same) {
      const Cell note = NoteCell(chord.minor ? band.padMinor : band.padMajor,
                                 PlaceRoot(chord.root, band.padLowest));
      // The struck note carries a single effect here, so styles other than kSwell spend it on the
      // sample offset and set no volume on that row. The offset 0x1C is 28 * 256 = 7168 samples.
      p.At(row, kChordChannel) = s.pad == PadStyle::kSwell
                                     ? WithEffect(note, kSetVolume, Volume(s.padLevel))
                                     : WithEffect(note, kSampleOffset, kPastSwell);
    }
    if (s.pad != PadStyle::kGated) continue;
    // Starts at step 1 because the bar's first row may hold the chord with its own effect.
    for (int step = 1; step < kRowsPerBar; ++step) {
      const char g = BarChar(s.gate, step);
      if (g == '.') continue;
      // Any mark other than X and the dot drops the pad to level 6.
      AddEffect(p, row + step, kChordChannel, kSetVolume, Volume(g == 'X' ? s.padLevel : 6));
    }
  }
}

void WritePlucks(Pattern& p, const Band& band, const Section& s, const std::vector<Chord>& chords) {
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = chords[static_cast<std::size_t>(bar)];
    const int root = PlaceRoot(chord.root, band.pluckLowest);
    const int third = chord.minor ? 3 : 4;
    // Up through the chord and back down, one note per eighth.
    const std::array<int, 8> steps = {0, third, 7, 12, third + 12, 12, 7, third};
    for (int i = 0; i < 8; ++i) {
      const int row = bar * kRowsPerBar + 2 * i;
      const int note = root + steps[static_cast<std::size_t>(i)];
      if (note > kHighestNote) Fail("broken chord above B-3; lower pluckLowest");
      p.At(row, kLeadChannel) =
          WithEffect(NoteCell(band.lead, note), kSetVolume, Volume(s.leadLevel));
      // The row between two notes mutes the first, which makes the plucks short.
      AddEffect(p, row + 1, kLeadChannel, kSetVolume, 0);
    }
  }
}

void WriteMelody(Pattern& p, const Band& band, const Section& s) {
  int row = 0;
  std::size_t at = 0;
  const std::string_view text = s.melody;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    const auto end = std::min(text.find(' ', at), text.size());
    const std::string_view token = text.substr(at, end - at);
    at = end;
    // A token is a three-character note name, or "---" for a rest, then a colon and a length in
    // rows, as in "C-2:8".
    if (token.size() < 5 || token[3] != ':') Fail("bad melody token " + std::string(token));
    const int length = std::stoi(std::string(token.substr(4)));
    if (length <= 0 || row + length > kRows) Fail("melody overruns 64 rows: " + std::string(text));
    const std::string_view name = token.substr(0, 3);
    if (name == "---") {
      AddEffect(p, row, kLeadChannel, kSetVolume, 0);
      row += length;
      continue;
    }
    const int note = ParseNote(name);
    Cell cell = NoteCell(band.lead, note);
    // At level 0 no volume effect is written, which leaves the note's first row free for the
    // arpeggio.
    if (s.leadLevel > 0) cell = WithEffect(cell, kSetVolume, Volume(s.leadLevel));
    p.At(row, kLeadChannel) = cell;
    // Arpeggio 0x0C alternates the note with its octave, so that octave must still be playable. A
    // note that is too high or too short for it can still get vibrato from the next branch.
    if (s.sparkle && length >= 4 && note + 12 <= kHighestNote) {
      for (int r = row; r < row + length; ++r) AddEffectIfFree(p, r, kLeadChannel, kArpeggio, 0x0C);
    } else if (s.vibrato && length >= 6) {
      // Vibrato waits three rows, so the note starts steady.
      for (int r = row + 3; r < row + length; ++r) AddEffect(p, r, kLeadChannel, kVibrato, 0x43);
    }
    row += length;
  }
  // The lengths must add up to the whole pattern, so a melody that ends early needs a closing
  // rest.
  if (row != kRows)
    Fail("melody has " + std::to_string(row) + " rows, not 64: " + std::string(text));
}

void WriteFade(Pattern& p, const Section& s) {
  if (s.fadeFromRow < 0) return;
  const std::array<std::pair<int, int>, 3> parts = {
      {{kBassChannel, s.bassLevel}, {kChordChannel, s.padLevel}, {kLeadChannel, s.leadLevel}}};
  for (int row = s.fadeFromRow; row < kRows; row += 2) {
    // Falls in a straight line on every second row: from row 32 the factor starts at 1 - 2/32 =
    // 0.94 and reaches 0 at row 62. From an odd row the last factor is just below 0, and Volume
    // clamps it.
    const double left = 1.0 - static_cast<double>(row - s.fadeFromRow + 2) /
                                  static_cast<double>(kRows - s.fadeFromRow);
    for (const auto& [channel, level] : parts) {
      // Rows whose effect is already taken keep it.
      AddEffectIfFree(p, row, channel, kSetVolume, Volume(static_cast<int>(level * left)));
    }
  }
}

void WriteTempo(Pattern& p, int tempo) {
  if (tempo == 0) return;
  for (int channel = 0; channel < kChannels; ++channel) {
    // The speed can sit in any channel of the first row, so the first cell without an effect takes
    // it.
    if (!p.At(0, channel).HasEffect()) {
      AddEffect(p, 0, channel, kSetSpeed, static_cast<std::uint8_t>(tempo));
      return;
    }
  }
  Fail("no free effect on the first row for the tempo");
}

}  // namespace

Pattern Compose(const Band& band, const Section& section) {
  const std::vector<Chord> chords = ParseChords(section.chords);
  Pattern p;
  WriteDrums(p, band, section);
  WriteBass(p, band, section, chords);
  WritePads(p, band, section, chords);
  // Plucks and melody share the lead channel; a section has one lead style, so at most one of them
  // writes there.
  if (section.lead == LeadStyle::kPluck) WritePlucks(p, band, section, chords);
  if (section.lead == LeadStyle::kMelody) WriteMelody(p, band, section);
  WriteFade(p, section);
  WriteTempo(p, section.tempo);
  return p;
}

}  // namespace modgen
