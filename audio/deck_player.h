#pragma once
// What every libopenmpt-backed player shares: the six calls on top of a ModuleDeck that exists
// only once the output is open. Before a successful Init, or after a failed one, every music
// call answers false and does nothing.

#include <cstdint>
#include <memory>

#include "audio/mod_player.h"

namespace audio {

class ModuleDeck;

class DeckPlayer : public ModPlayer {
 public:
  DeckPlayer();
  ~DeckPlayer() override;

  std::uint32_t GetVersion() override { return kExpectedPlayerVersion; }
  bool MusicLoad(bool memory, const void* data, std::uint32_t offset, std::uint32_t length,
                 std::uint32_t flags) override;
  bool MusicPlay() override;
  bool MusicStop() override;
  bool MusicFree() override;
  // Starts the current module `seconds` into it, where a play from its start would be after
  // that long: for a show started part-way.
  bool MusicPlayFrom(double seconds);

 protected:
  // A deck at this rate, or null (with a warning) when libopenmpt cannot render at it.
  static std::unique_ptr<ModuleDeck> MakeDeck(int frequency);

  // Null until Init succeeds.
  std::unique_ptr<ModuleDeck> deck_;
};

}  // namespace audio
