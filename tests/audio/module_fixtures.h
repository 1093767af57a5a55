#pragma once
// Module bytes for the audio tests: the committed tunes and a tiny one made on the spot.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/modgen/mod_file.h"
#include "tools/modgen/tracker.h"

namespace audio::testing {

inline std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// song1.mod or song2.mod as committed.
inline std::vector<std::uint8_t> CommittedSong(const std::string& fileName) {
  return ReadFileBytes(std::filesystem::path(INTRO_SOURCE_DIR) / "assets" / "music" / fileName);
}

// One square-wave note held for one pattern at speed 1: 64 ticks of 20 ms, so the module
// ends after 1.28 s.
inline std::vector<std::uint8_t> ShortModule() {
  modgen::Module m;
  m.title = "short";
  m.signature = "M.K.";
  m.songOrder = {0};
  modgen::Sample square;
  square.name = "square";
  for (int i = 0; i < 64; ++i) square.data.push_back(i < 32 ? 60 : -60);
  square.loopStart = 0;
  square.loopLength = 64;
  m.samples = {square};
  modgen::Pattern pattern;
  pattern.At(0, 0) =
      modgen::WithEffect(modgen::NoteCell(1, modgen::ParseNote("C-2")), modgen::kSetSpeed, 1);
  m.patterns = {pattern};
  return modgen::Serialize(m);
}

inline constexpr double kShortModuleSeconds = 1.28;

}  // namespace audio::testing
