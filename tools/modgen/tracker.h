#pragma once
// Notes and effects in tracker terms, and the composing helpers the two songs share.

#include <cstdint>
#include <string_view>

#include "tools/modgen/mod_file.h"

namespace modgen {

// Notes are numbered 0 (C-1) to 35 (B-3), the three octaves every ProTracker player knows.
inline constexpr int kLowestNote = 0;
inline constexpr int kHighestNote = 35;

// "C-1", "C#2", "A-3" to a note number; a bad name is a programmer error.
int ParseNote(std::string_view name);
std::uint16_t Period(int note);
// Samples per second at which a sample plays at this note.
double PlaybackRate(int note);

// Effect numbers of the format.
enum Effect : std::uint8_t {
  kArpeggio = 0x0,
  kVibrato = 0x4,
  kSampleOffset = 0x9,
  kSetVolume = 0xC,
  kSetSpeed = 0xF,
};

// The cell of a new note; the sample number makes the channel take the sample's volume.
Cell NoteCell(int sample, int note);
Cell WithEffect(Cell cell, Effect effect, std::uint8_t param);
// Places an effect in a cell that has none yet; a clash is a programmer error.
void AddEffect(Pattern& pattern, int row, int channel, Effect effect, std::uint8_t param);
// Places an effect only if the cell has none.
void AddEffectIfFree(Pattern& pattern, int row, int channel, Effect effect, std::uint8_t param);

}  // namespace modgen
