#pragma once
// Reading the committed asset files and the bitmap header fields the tests look at.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace assets_test {

std::filesystem::path AssetsDir();
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path);

std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t at);
std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at);

// Byte offsets of the bitmap header fields.
inline constexpr std::size_t kPixelOffsetField = 10;
inline constexpr std::size_t kWidthField = 18;
inline constexpr std::size_t kBitsField = 28;
inline constexpr std::size_t kCompressionField = 30;
inline constexpr std::size_t kColoursUsedField = 46;
inline constexpr std::size_t kPaletteStart = 54;

}  // namespace assets_test
