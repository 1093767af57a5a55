// What one second of music costs the audio thread: song1's driving middle, the busiest part.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "audio/offline_mpt_player.h"

namespace {

// A file that cannot be opened gives an empty vector rather than an error, so the caller has to
// test for that.
std::vector<std::uint8_t> Song1() {
  std::ifstream in(std::filesystem::path(INTRO_SOURCE_DIR) / "assets" / "music" / "song1.mod",
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void RenderOneSecondOfSong1(benchmark::State& state) {
  const std::vector<std::uint8_t> song = Song1();
  if (song.empty()) {
    state.SkipWithError("assets/music/song1.mod not found");
    return;
  }
  audio::OfflineMptPlayer player;
  player.Init(audio::kDefaultDevice, audio::kMixFrequency, 0);
  // One second of interleaved stereo: two floats for each frame.
  std::vector<float> buffer(2 * audio::kMixFrequency);
  // Reaches second 120 by rendering and discarding 120 one-second blocks, each overwriting the
  // last in the same buffer.
  auto startInTheMiddle = [&] {
    player.MusicLoad(true, song.data(), 0, static_cast<std::uint32_t>(song.size()), 1);
    player.MusicPlay();
    for (int second = 0; second < 120; ++second) player.Render(buffer.data(), audio::kMixFrequency);
  };
  startInTheMiddle();
  int secondsPlayed = 120;
  for (auto _ : state) {
    const std::size_t frames = player.Render(buffer.data(), audio::kMixFrequency);
    benchmark::DoNotOptimize(buffer.data());
    // A short count means the tune ended and the rest of the buffer is silence, which would make
    // the timing look too cheap.
    if (frames != static_cast<std::size_t>(audio::kMixFrequency)) {
      state.SkipWithError("song1 ended inside the measured stretch");
      break;
    }
    // Stay inside the middle of the tune however many iterations the library asks for.
    if (++secondsPlayed == 180) {
      // Reloading and playing 120 seconds again must not count. Each pass thus measures 60
      // iterations, from second 120 up to 180.
      state.PauseTiming();
      startInTheMiddle();
      secondsPlayed = 120;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * audio::kMixFrequency);
  // Each iteration renders one second of music, so iterations per second is the speed relative to
  // real time: 5 ms an iteration gives 200.
  state.counters["realtime_factor"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(RenderOneSecondOfSong1)->Unit(benchmark::kMillisecond);

}  // namespace
