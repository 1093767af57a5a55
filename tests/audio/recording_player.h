#pragma once
// A ModPlayer for tests: plays nothing, records every call with its arguments, and answers
// what the test tells it to (to simulate a wrong library version or a missing sound card).

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "audio/mod_player.h"

namespace audio::testing {

struct PlayerCall {
  enum class Kind { kGetVersion, kInit, kMusicLoad, kMusicPlay, kMusicStop, kMusicFree };

  Kind kind = Kind::kGetVersion;
  // Init
  int device = 0;
  int frequency = 0;
  std::uint32_t flags = 0;  // Init and MusicLoad
  // MusicLoad
  bool memory = false;
  const void* data = nullptr;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;

  bool operator==(const PlayerCall&) const = default;
};

// "Init(-1, 44100, 0)", "MusicLoad(memory, 0, 148788, 1)", "MusicPlay()" ... for readable
// failure messages and compact expectations.
inline std::string Describe(const PlayerCall& call) {
  std::ostringstream out;
  switch (call.kind) {
    case PlayerCall::Kind::kGetVersion:
      out << "GetVersion()";
      break;
    case PlayerCall::Kind::kInit:
      out << "Init(" << call.device << ", " << call.frequency << ", " << call.flags << ")";
      break;
    case PlayerCall::Kind::kMusicLoad:
      out << "MusicLoad(" << (call.memory ? "memory" : "file") << ", " << call.offset << ", "
          << call.length << ", " << call.flags << ")";
      break;
    case PlayerCall::Kind::kMusicPlay:
      out << "MusicPlay()";
      break;
    case PlayerCall::Kind::kMusicStop:
      out << "MusicStop()";
      break;
    case PlayerCall::Kind::kMusicFree:
      out << "MusicFree()";
      break;
  }
  return out.str();
}

class RecordingPlayer : public ModPlayer {
 public:
  // What the calls answer.
  std::uint32_t version = kExpectedPlayerVersion;
  bool initResult = true;
  bool musicResult = true;  // MusicLoad, MusicPlay, MusicStop and MusicFree

  std::vector<PlayerCall> calls;

  std::uint32_t GetVersion() override {
    calls.push_back({.kind = PlayerCall::Kind::kGetVersion});
    return version;
  }
  bool Init(int device, int frequency, std::uint32_t flags) override {
    calls.push_back({.kind = PlayerCall::Kind::kInit,
                     .device = device,
                     .frequency = frequency,
                     .flags = flags});
    return initResult;
  }
  bool MusicLoad(bool memory, const void* data, std::uint32_t offset, std::uint32_t length,
                 std::uint32_t flags) override {
    calls.push_back({.kind = PlayerCall::Kind::kMusicLoad,
                     .flags = flags,
                     .memory = memory,
                     .data = data,
                     .offset = offset,
                     .length = length});
    return musicResult;
  }
  bool MusicPlay() override { return Record(PlayerCall::Kind::kMusicPlay); }
  bool MusicStop() override { return Record(PlayerCall::Kind::kMusicStop); }
  bool MusicFree() override { return Record(PlayerCall::Kind::kMusicFree); }

  // The calls so far, described one by one.
  std::vector<std::string> Descriptions() const {
    std::vector<std::string> out;
    for (const PlayerCall& call : calls) out.push_back(Describe(call));
    return out;
  }

 private:
  bool Record(PlayerCall::Kind kind) {
    calls.push_back({.kind = kind});
    return musicResult;
  }
};

}  // namespace audio::testing
