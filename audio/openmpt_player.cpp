#include "audio/openmpt_player.h"

#include <SDL.h>

#include <string>
#include <utility>

#include "audio/module_deck.h"
#include "platform/assert.h"

namespace audio {
namespace {

// About 23 ms at 44.1 kHz: short enough that a stop is heard at once, long enough that the
// software mixer on a busy two-core machine keeps up.
constexpr Uint16 kBufferFrames = 1024;

}  // namespace

OpenMptPlayer::~OpenMptPlayer() {
  Close();
}

bool OpenMptPlayer::Init(int device, int frequency, std::uint32_t /*flags*/) {
  if (device_ != 0) return true;
  auto deck = MakeDeck(frequency);
  if (!deck) return false;

  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    platform::Warn("audio", std::string("no audio output: ") + SDL_GetError());
    return false;
  }
  subsystemStarted_ = true;

  const char* deviceName = nullptr;  // SDL's default output
  if (device != kDefaultDevice) {
    deviceName = SDL_GetAudioDeviceName(device, 0);
    if (deviceName == nullptr) {
      platform::Warn("audio", "no audio output device number " + std::to_string(device));
      Close();
      return false;
    }
  }

  SDL_AudioSpec wanted{};
  wanted.freq = frequency;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = kBufferFrames;
  wanted.callback = &OpenMptPlayer::FillBuffer;
  wanted.userdata = this;
  // The deck must exist before the callback can first run.
  deck_ = std::move(deck);
  // No allowed changes: SDL converts to whatever the device really takes.
  device_ = SDL_OpenAudioDevice(deviceName, 0, &wanted, nullptr, 0);
  if (device_ == 0) {
    platform::Warn("audio", std::string("cannot open the audio output: ") + SDL_GetError());
    deck_.reset();
    Close();
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void OpenMptPlayer::FillBuffer(void* self, std::uint8_t* stream, int bytes) {
  auto* player = static_cast<OpenMptPlayer*>(self);
  const auto frames = static_cast<std::size_t>(bytes) / (2 * sizeof(float));
  player->deck_->Render(reinterpret_cast<float*>(stream), frames);
}

void OpenMptPlayer::Close() {
  if (device_ != 0) {
    // Waits for a running callback to return, so the deck outlives every use of it.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (subsystemStarted_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
  }
}

}  // namespace audio
