#include "audio/audio_warning.h"

#include <cstdio>
#include <string>

namespace audio {

void WarnAudio(std::string_view message) {
  // One write per line, so that lines from the audio thread never interleave with others.
  std::string line = "audio: ";
  line.append(message);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace audio
