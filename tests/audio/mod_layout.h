#pragma once
// Reads the layout of a 31-sample, four-channel module, independently of the writer, so that
// the tests check the committed files against the format rather than against themselves.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace audio::testing {

struct ModLayout {
  std::string title;
  std::string signature;
  int songLength = 0;
  int restartByte = 0;
  std::array<int, 128> orders{};
  int patternCount = 0;                    // highest number in the whole order table, plus one
  std::vector<std::size_t> sampleLengths;  // bytes, all 31 slots
  std::size_t sampleDataBytes = 0;
  int samplesInUse = 0;

  std::size_t ExpectedFileSize() const {
    return 1084 + static_cast<std::size_t>(patternCount) * 1024 + sampleDataBytes;
  }
  // Offset of one cell's four bytes.
  static std::size_t CellOffset(int pattern, int row, int channel) {
    return 1084 + static_cast<std::size_t>(pattern) * 1024 + static_cast<std::size_t>(row) * 16 +
           static_cast<std::size_t>(channel) * 4;
  }
};

inline ModLayout ReadModLayout(const std::vector<std::uint8_t>& bytes) {
  ModLayout m;
  if (bytes.size() < 1084) return m;
  auto text = [&](std::size_t at, std::size_t width) {
    std::string s(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                  bytes.begin() + static_cast<std::ptrdiff_t>(at + width));
    return s.substr(0, s.find('\0'));
  };
  m.title = text(0, 20);
  for (int i = 0; i < 31; ++i) {
    const std::size_t at = 20 + static_cast<std::size_t>(i) * 30 + 22;
    const std::size_t length = 2 * (static_cast<std::size_t>(bytes[at]) << 8 | bytes[at + 1]);
    m.sampleLengths.push_back(length);
    m.sampleDataBytes += length;
    if (length > 0) ++m.samplesInUse;
  }
  m.songLength = bytes[950];
  m.restartByte = bytes[951];
  for (std::size_t i = 0; i < 128; ++i) m.orders[i] = bytes[952 + i];
  m.patternCount = *std::max_element(m.orders.begin(), m.orders.end()) + 1;
  m.signature = text(1080, 4);
  return m;
}

}  // namespace audio::testing
