#pragma once
// A four-channel, 31-sample tracker module as its writer sees it, and its byte layout.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace modgen {

inline constexpr int kChannels = 4;
inline constexpr int kRows = 64;
inline constexpr int kMaxSamples = 31;

struct Cell {
  std::uint8_t sample = 0;   // 1..31, 0 = keep the channel's sample
  std::uint16_t period = 0;  // Amiga period, 0 = no new note
  std::uint8_t effect = 0;
  std::uint8_t param = 0;

  bool HasEffect() const { return effect != 0 || param != 0; }
};

struct Pattern {
  std::array<std::array<Cell, kChannels>, kRows> rows{};

  Cell& At(int row, int channel) { return rows.at(row).at(channel); }
};

struct Sample {
  std::string name;               // at most 22 characters
  std::vector<std::int8_t> data;  // even length
  int volume = 64;                // 0..64
  std::size_t loopStart = 0;      // even; both 0 for a sample that plays once
  std::size_t loopLength = 0;     // even
};

struct Module {
  std::string title;      // at most 20 characters
  std::string signature;  // four characters at offset 1080
  int restartByte = 0;
  std::vector<int> songOrder;  // the positions played
  // Pattern numbers stored in the order table after the song's end: alternative takes that are
  // kept in the file but not played.
  std::vector<int> unplayedOrder;
  std::vector<Pattern> patterns;
  std::vector<Sample> samples;  // at most 31; the rest of the header is empty
};

// The module in ProTracker layout. Violated limits are programmer errors (std::logic_error).
std::vector<std::uint8_t> Serialize(const Module& module);

}  // namespace modgen
