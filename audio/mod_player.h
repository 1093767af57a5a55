#pragma once
// The module-player library as the intro sees it: six calls, one current module.

#include <cstdint>

namespace audio {

// The version this intro was written against: low word 2 (major), high word 0 (minor).
inline constexpr std::uint32_t kExpectedPlayerVersion = 2;
inline constexpr int kDefaultDevice = -1;
inline constexpr int kMixFrequency = 44100;

class ModPlayer {
 public:
  virtual ~ModPlayer() = default;

  virtual std::uint32_t GetVersion() = 0;
  // Opens the output device; false when there is no usable audio output.
  virtual bool Init(int device, int frequency, std::uint32_t flags) = 0;
  // Makes the module at data[offset, offset + length) the current one. With memory true the
  // bytes must stay valid while the module is current (the intro's resources always do).
  virtual bool MusicLoad(bool memory, const void* data, std::uint32_t offset, std::uint32_t length,
                         std::uint32_t flags) = 0;
  // Starts the current module from its beginning.
  virtual bool MusicPlay() = 0;
  virtual bool MusicStop() = 0;
  // Releases the current module.
  virtual bool MusicFree() = 0;
};

}  // namespace audio
