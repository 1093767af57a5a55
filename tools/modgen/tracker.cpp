/*
 * Turns note names into numbers, numbers into periods and periods into playback rates, and puts
 * notes and effects into cells. Note numbers are checked in Period, which NoteCell and
 * PlaybackRate both go through. WithEffect returns a changed copy and replaces an effect already
 * there, while the two Add functions edit the pattern in place and keep it.
 */
#include "tools/modgen/tracker.h"

#include <array>
#include <stdexcept>
#include <string>

namespace modgen {
namespace {

// ProTracker's periods at finetune 0.
constexpr std::array<std::uint16_t, 36> kPeriods = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,  // octave 1
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,  // octave 2
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,  // octave 3
};

// Half the PAL Amiga's clock: the rate at which a period of 1 would play.
constexpr double kPaulaClock = 3546894.6;

}  // namespace

int ParseNote(std::string_view name) {
  static constexpr std::string_view kNames = "C-C#D-D#E-F-F#G-G#A-A#B-";
  if (name.size() == 3) {
    const auto at = kNames.find(name.substr(0, 2));
    const int octave = name[2] - '1';
    // An odd position means the match straddles two names, as "#D" would. "F#2" is found at 12, so
    // it becomes 12 + 6 = 18.
    if (at != std::string_view::npos && at % 2 == 0 && octave >= 0 && octave <= 2) {
      return octave * 12 + static_cast<int>(at / 2);
    }
  }
  throw std::logic_error("modgen: \"" + std::string(name) + "\" is not a note from C-1 to B-3");
}

std::uint16_t Period(int note) {
  if (note < kLowestNote || note > kHighestNote) {
    throw std::logic_error("modgen: note " + std::to_string(note) + " out of range");
  }
  return kPeriods[static_cast<std::size_t>(note)];
}

double PlaybackRate(int note) {
  // C-2 has period 428 and so plays at about 8287 samples per second.
  return kPaulaClock / Period(note);
}

Cell NoteCell(int sample, int note) {
  Cell cell;
  cell.sample = static_cast<std::uint8_t>(sample);
  cell.period = Period(note);
  return cell;
}

Cell WithEffect(Cell cell, Effect effect, std::uint8_t param) {
  cell.effect = effect;
  cell.param = param;
  return cell;
}

void AddEffect(Pattern& pattern, int row, int channel, Effect effect, std::uint8_t param) {
  Cell& cell = pattern.At(row, channel);
  // A cell holds a single effect, so writing a second would silently lose the first.
  if (cell.HasEffect()) {
    throw std::logic_error("modgen: effect clash at row " + std::to_string(row) + ", channel " +
                           std::to_string(channel));
  }
  cell.effect = effect;
  cell.param = param;
}

void AddEffectIfFree(Pattern& pattern, int row, int channel, Effect effect, std::uint8_t param) {
  if (!pattern.At(row, channel).HasEffect()) AddEffect(pattern, row, channel, effect, param);
}

}  // namespace modgen
