#pragma once
// A player that answers like a working one and plays nothing: for tests and tools that run the
// intro without sound.

#include <cstdint>

#include "audio/mod_player.h"

namespace audio {

class SilentPlayer final : public ModPlayer {
 public:
  std::uint32_t GetVersion() override { return kExpectedPlayerVersion; }
  bool Init(int, int, std::uint32_t) override { return true; }
  bool MusicLoad(bool, const void*, std::uint32_t, std::uint32_t, std::uint32_t) override {
    return true;
  }
  bool MusicPlay() override { return true; }
  bool MusicStop() override { return true; }
  bool MusicFree() override { return true; }
};

}  // namespace audio
