// Music modules from outside bytes, through the audio layer's deck: loaded or refused (one
// warning line), then played for a moment. Whatever plays must be finite samples.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "audio/module_deck.h"
#include "fuzz_check.h"

namespace {

constexpr int kSampleRate = 8000;
// A tenth of a second: enough to run the first rows' effects, short enough to fuzz fast.
constexpr std::size_t kFrames = 800;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bytes = std::as_bytes(std::span(data, size));
  audio::ModuleDeck deck(kSampleRate);
  if (!deck.Load(bytes)) return 0;
  fuzz::Check(deck.Play(), "a loaded module does not play");
  std::vector<float> samples(kFrames * 2);
  const std::size_t rendered = deck.Render(samples.data(), kFrames);
  fuzz::Check(rendered <= kFrames, "more frames than asked for");
  for (float s : samples) fuzz::Check(std::isfinite(s), "a sample not finite");
  return 0;
}
