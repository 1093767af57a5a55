/*
 * Loads a whole file into memory and reads little-endian integers from its bytes; callers must
 * keep at + 1, or at + 3 for U32, inside the span.
 */
#include "asset_files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace assets_test {

std::filesystem::path AssetsDir() {
  return std::filesystem::path(INTRO_SOURCE_DIR) / "assets";
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot open");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at) {
  // Widened before the shift, since a promoted int would overflow from 0x8000 up.
  return U16(bytes, at) | static_cast<std::uint32_t>(U16(bytes, at + 2)) << 16;
}

}  // namespace assets_test
