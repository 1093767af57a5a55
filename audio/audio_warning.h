#pragma once
// The audio layer reports refused input as one line on standard error and carries on silently.

#include <string_view>

namespace audio {

// Writes "audio: <message>" as one line to standard error.
void WarnAudio(std::string_view message);

}  // namespace audio
