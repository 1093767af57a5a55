#include "audio/module_deck.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <libopenmpt/libopenmpt.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/assert.h"

namespace audio {
namespace {

// Amiga modules pan their channels hard left and right; at full separation the drums of a
// four-channel tune sit in one ear only.
constexpr std::int32_t kStereoSeparationPercent = 60;

std::string Describe(std::span<const std::byte> bytes) {
  return "a module of " + std::to_string(bytes.size()) + " bytes";
}

}  // namespace

ModuleDeck::ModuleDeck(int sampleRate) : sampleRate_(sampleRate) {}

ModuleDeck::~ModuleDeck() = default;

ModuleDeck::Module ModuleDeck::Decode(std::span<const std::byte> bytes) const {
  const int probe = openmpt::probe_file_header(openmpt::probe_file_header_flags_default2,
                                               bytes.data(), bytes.size());
  if (probe == openmpt::probe_file_header_result_wantmoredata) {
    platform::Warn("audio",
                   "refused " + Describe(bytes) + ": truncated, too short for any module format");
    return nullptr;
  }
  if (probe == openmpt::probe_file_header_result_failure) {
    platform::Warn("audio",
                   "refused " + Describe(bytes) + ": not in any module format libopenmpt knows");
    return nullptr;
  }
  // libopenmpt's own chatter goes to this stream, not to the console; it only matters when the
  // module is refused.
  std::ostringstream libraryLog;
  try {
    auto module = std::make_shared<openmpt::module>(bytes.data(), bytes.size(), libraryLog);
    module->set_repeat_count(0);
    module->set_render_param(openmpt::module::RENDER_STEREOSEPARATION_PERCENT,
                             kStereoSeparationPercent);
    return module;
  } catch (const std::exception& e) {
    std::string reason = e.what();
    std::string detail = libraryLog.str();
    std::replace(detail.begin(), detail.end(), '\n', ' ');
    if (!detail.empty()) reason += " (" + detail + ")";
    platform::Warn("audio",
                   "refused " + Describe(bytes) + ": libopenmpt cannot load it: " + reason);
    return nullptr;
  }
}

bool ModuleDeck::Load(std::span<const std::byte> bytes) {
  Free();
  ready_ = Decode(bytes);
  if (!ready_) return false;
  bytes_ = bytes;
  return true;
}

bool ModuleDeck::Play(double fromSeconds) {
  if (bytes_.empty()) return false;
  // A module that has played keeps its channel state; a fresh decode is the only way to be
  // sure the tune starts exactly as it did the first time.
  Module fresh = ready_ ? std::exchange(ready_, nullptr) : Decode(bytes_);
  if (!fresh) return false;
  if (fromSeconds > 0.0) MoveTo(*fresh, fromSeconds);
  {
    std::lock_guard lock(handover_);
    std::swap(playing_, fresh);
  }
  // The replaced module is released here, outside the lock (or by the renderer, if it is
  // still decoding it).
  return true;
}

// Played through and dropped rather than sought: libopenmpt's seek lands at the start of a
// row, by its own reckoning of time, hundredths of a second from where playing through gets.
// Dropping is exact, and the longest tune takes well under a second to play through.
void ModuleDeck::MoveTo(openmpt::module& module, double seconds) const {
  constexpr std::size_t kChunk = 16384;
  auto rest = static_cast<std::size_t>(std::llround(seconds * sampleRate_));
  std::vector<float> dropped(2 * kChunk);
  while (rest > 0) {
    const std::size_t got =
        module.read_interleaved_stereo(sampleRate_, std::min(rest, kChunk), dropped.data());
    if (got == 0) break;  // the module has ended
    rest -= got;
  }
}

bool ModuleDeck::Stop() {
  Module stopped;
  {
    std::lock_guard lock(handover_);
    std::swap(playing_, stopped);
  }
  return true;
}

bool ModuleDeck::Free() {
  Stop();
  ready_.reset();
  bytes_ = {};
  return true;
}

std::size_t ModuleDeck::Render(float* interleavedStereo, std::size_t frames) {
  Module module;
  {
    std::lock_guard lock(handover_);
    module = playing_;
  }
  std::size_t rendered = 0;
  if (module) {
    while (rendered < frames) {
      const std::size_t got = module->read_interleaved_stereo(sampleRate_, frames - rendered,
                                                              interleavedStereo + 2 * rendered);
      if (got == 0) break;  // the module has ended
      rendered += got;
    }
  }
  std::fill(interleavedStereo + 2 * rendered, interleavedStereo + 2 * frames, 0.0f);
  return rendered;
}

}  // namespace audio
