#pragma once
// The intro's real player: libopenmpt decodes the current module inside SDL's audio callback,
// on SDL's audio thread; the GUI thread only hands modules over (see ModuleDeck).

#include <cstdint>

#include "audio/deck_player.h"

namespace audio {

class OpenMptPlayer final : public DeckPlayer {
 public:
  OpenMptPlayer() = default;
  ~OpenMptPlayer() override;
  OpenMptPlayer(const OpenMptPlayer&) = delete;
  OpenMptPlayer& operator=(const OpenMptPlayer&) = delete;

  // Opens output device `device` (kDefaultDevice for the system's default) for stereo at
  // `frequency` Hz; false, with the reason on standard error, when there is no usable output.
  bool Init(int device, int frequency, std::uint32_t flags) override;

 private:
  static void FillBuffer(void* self, std::uint8_t* stream, int bytes);
  void Close();

  std::uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 while closed
  bool subsystemStarted_ = false;
};

}  // namespace audio
