/*
 * Collects a file's bytes in a growing vector. Wider integers are split by shifts down to U8, so
 * the output is the same whatever the host's byte order.
 */
#pragma once
// Little-endian output, the byte order of both file formats the tool writes.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace assetgen {

class TByteWriter {
 public:
  void U8(std::uint8_t value) { Bytes.push_back(value); }
  void U16(std::uint16_t value) {
    U8(static_cast<std::uint8_t>(value));
    U8(static_cast<std::uint8_t>(value >> 8));
  }
  void U32(std::uint32_t value) {
    U16(static_cast<std::uint16_t>(value));
    U16(static_cast<std::uint16_t>(value >> 16));
  }
  void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
  // Copies the bit pattern without converting the value: 1.0f is 0x3F800000 and is written as 00
  // 00 80 3F.
  void F32(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    U32(bits);
  }
  // Zero-terminated, as both formats store names.
  void CString(std::string_view text) {
    Bytes.insert(Bytes.end(), text.begin(), text.end());
    U8(0);
  }
  // Overwrites bytes already written, for values known only later; offset + 4 must not exceed
  // Size().
  void PatchU32(std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) Bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  std::size_t Size() const { return Bytes.size(); }

  std::vector<std::uint8_t> Bytes;
};

}  // namespace assetgen
