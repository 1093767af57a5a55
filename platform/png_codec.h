#pragma once
// PNG files to and from RGBA pixels, top row first.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The bytes of a PNG file; empty if the pixels cannot be encoded.
std::vector<std::uint8_t> EncodePNG(int width, int height, const std::vector<std::uint8_t>& rgba);
// False when any byte could not be written (errno then says why).
bool WritePNG(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba);
// Empty pixels when unreadable.
std::vector<std::uint8_t> ReadPNG(const std::string& path, int& width, int& height);

}  // namespace platform
