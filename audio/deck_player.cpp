/*
 * Checks the output rate, makes the ModuleDeck and passes the music calls on to it. MakeDeck only
 * returns the deck; a derived player's Init stores it in deck_, and from then on load, play, stop
 * and free all act on that one deck.
 */
#include "audio/deck_player.h"

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>

#include "audio/module_deck.h"
#include "platform/assert.h"

namespace audio {
namespace {

// libopenmpt renders at any rate in this range.
constexpr int kLowestRate = 8000;
constexpr int kHighestRate = 192000;

}  // namespace

// Made and ended here, where the deck is a complete type.
DeckPlayer::DeckPlayer() = default;
DeckPlayer::~DeckPlayer() = default;

std::unique_ptr<ModuleDeck> DeckPlayer::MakeDeck(int frequency) {
  if (frequency < kLowestRate || frequency > kHighestRate) {
    platform::Warn("audio", "cannot render at " + std::to_string(frequency) +
                                " Hz: the rate must be " + std::to_string(kLowestRate) + " to " +
                                std::to_string(kHighestRate) + " Hz");
    return nullptr;
  }
  return std::make_unique<ModuleDeck>(frequency);
}

bool DeckPlayer::MusicLoad(bool memory, const void* data, std::uint32_t offset,
                           std::uint32_t length, std::uint32_t /*flags: no meaning here*/) {
  if (!deck_) return false;
  if (!memory) {
    platform::Warn("audio",
                   "refused a module to be loaded from a file: only modules in memory are played");
    // A refused load still drops the current module, as ModuleDeck::Load does for bytes it cannot
    // decode, so a later MusicPlay returns false instead of replaying the old tune.
    deck_->Free();
    return false;
  }
  if (data == nullptr) throw std::logic_error("audio: MusicLoad was given no module bytes");
  // The span borrows the caller's bytes: offset 16 with length 100 covers bytes 16 to 115, which
  // must all lie inside the buffer.
  const auto* begin = static_cast<const std::byte*>(data) + offset;
  return deck_->Load(std::span<const std::byte>(begin, length));
}

bool DeckPlayer::MusicPlay() {
  return deck_ && deck_->Play();
}

bool DeckPlayer::MusicPlayFrom(double seconds) {
  return deck_ && deck_->Play(seconds);
}

bool DeckPlayer::MusicStop() {
  return deck_ && deck_->Stop();
}

bool DeckPlayer::MusicFree() {
  return deck_ && deck_->Free();
}

}  // namespace audio
