#pragma once
// The current module and whether it plays, shared by the thread that controls playback and
// the thread that renders it. Every render step only copies a pointer under the lock and then
// decodes outside it, so control calls never wait for decoding.

#include <cstddef>
#include <memory>
#include <mutex>
#include <span>

namespace openmpt {
class module;
}

namespace audio {

class ModuleDeck {
 public:
  explicit ModuleDeck(int sampleRate);
  ~ModuleDeck();
  ModuleDeck(const ModuleDeck&) = delete;
  ModuleDeck& operator=(const ModuleDeck&) = delete;

  // Makes these bytes the current module, stopped. The bytes must outlive the module: each
  // play decodes them afresh. A module libopenmpt refuses leaves the deck empty and is
  // reported as one "audio: " line on standard error (platform::Warn).
  bool Load(std::span<const std::byte> bytes);
  // Starts the current module from its first row, or `fromSeconds` into it (a show started
  // part-way); false when there is none. Past the module's end it plays nothing.
  bool Play(double fromSeconds = 0.0);
  bool Stop();
  bool Free();

  // Fills all frames of interleaved stereo; returns how many came from the module (the rest
  // is silence: nothing plays, or the module has ended).
  std::size_t Render(float* interleavedStereo, std::size_t frames);

 private:
  using Module = std::shared_ptr<openmpt::module>;

  // A module fresh from its bytes, or null with the reason on standard error.
  Module Decode(std::span<const std::byte> bytes) const;
  // Moves a module not yet handed over to `seconds` in, to the sample.
  void MoveTo(openmpt::module& module, double seconds) const;

  const int sampleRate_;
  std::span<const std::byte> bytes_;  // control thread only
  Module ready_;                      // control thread only: decoded, never played yet

  std::mutex handover_;
  Module playing_;  // guarded by handover_; decoded only by the rendering thread
};

}  // namespace audio
