/*
 * Composes both tunes, turns each into bytes in memory and writes it out, replacing an older file
 * of that name.
 */
#include "tools/modgen/songs.h"

#include <fstream>
#include <stdexcept>
#include <vector>

namespace modgen {
namespace {

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so an error that appears only then is still caught below.
  out.close();
  if (!out) throw std::runtime_error("modgen: cannot write " + path.string());
}

}  // namespace

void WriteSongs(const std::filesystem::path& folder) {
  WriteFile(folder / "song1.mod", Serialize(ComposeSong1()));
  WriteFile(folder / "song2.mod", Serialize(ComposeSong2()));
}

}  // namespace modgen
