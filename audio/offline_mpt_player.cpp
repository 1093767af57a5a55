/*
 * Plays without a device: Init only makes the deck, and the caller pulls its music through Render.
 */
#include "audio/offline_mpt_player.h"

#include <algorithm>

#include "audio/module_deck.h"

namespace audio {

bool OfflineMptPlayer::Init(int /*device: there is none*/, int frequency, std::uint32_t /*flags*/) {
  // A repeated Init keeps the first deck and its rate, whatever frequency is passed.
  if (deck_) return true;
  deck_ = MakeDeck(frequency);
  return deck_ != nullptr;
}

std::size_t OfflineMptPlayer::Render(float* interleavedStereo, std::size_t frames) {
  if (deck_) return deck_->Render(interleavedStereo, frames);
  std::fill(interleavedStereo, interleavedStereo + 2 * frames, 0.0f);
  return 0;
}

}  // namespace audio
