#pragma once
// The player for runs on a virtual clock (capture mode): no device; whoever records the run
// pulls the music frame by frame, exactly as much as the virtual time has advanced.

#include <cstddef>
#include <cstdint>

#include "audio/deck_player.h"

namespace audio {

class OfflineMptPlayer final : public DeckPlayer {
 public:
  // Needs no device, so only an unusable rate makes it fail.
  bool Init(int device, int frequency, std::uint32_t flags) override;

  // Writes the next `frames` frames of interleaved stereo (silence when nothing plays, or
  // before a successful Init) and returns how many of them came from the module.
  std::size_t Render(float* interleavedStereo, std::size_t frames);
};

}  // namespace audio
