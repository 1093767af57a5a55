// What the tunes sound like, by numbers: rendered through the offline player, they never clip,
// have no gaps, last as long as the show needs and, for song1, follow the show's arc.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/offline_mpt_player.h"
#include "module_fixtures.h"

namespace audio {
namespace {

struct Rendering {
  double seconds = 0;  // until the module ended
  double peak = 0;
  std::vector<double> rmsDb;  // per second
};

Rendering RenderWhole(const std::string& file) {
  const std::vector<std::uint8_t> bytes = testing::CommittedSong(file);
  OfflineMptPlayer player;
  EXPECT_TRUE(player.Init(kDefaultDevice, kMixFrequency, 0));
  EXPECT_TRUE(player.MusicLoad(true, bytes.data(), 0, static_cast<std::uint32_t>(bytes.size()), 1));
  EXPECT_TRUE(player.MusicPlay());
  Rendering r;
  std::vector<float> second(2 * kMixFrequency);
  std::size_t frames = 0;
  for (int guard = 0; guard < 600; ++guard) {
    const std::size_t got = player.Render(second.data(), kMixFrequency);
    if (got == 0) break;
    frames += got;
    double sum = 0;
    for (std::size_t i = 0; i < 2 * got; ++i) {
      sum += static_cast<double>(second[i]) * second[i];
      r.peak = std::max(r.peak, static_cast<double>(std::abs(second[i])));
    }
    if (got == kMixFrequency) {
      r.rmsDb.push_back(10 * std::log10(sum / static_cast<double>(2 * got) + 1e-20));
    }
  }
  r.seconds = static_cast<double>(frames) / kMixFrequency;
  return r;
}

double MeanDb(const Rendering& r, int from, int to) {
  double sum = 0;
  for (int s = from; s < to; ++s) sum += r.rmsDb.at(static_cast<std::size_t>(s));
  return sum / (to - from);
}

// Full scale is 1.0; a tenth of a decibel below it is still a clip after rounding.
constexpr double kMaxPeak = 0.9;
// Quieter than this for a whole second is a gap, not a quiet passage.
constexpr double kSilenceDb = -45;

TEST(Song1Shape, OutlastsTheShowWithoutClipsOrGaps) {
  const Rendering r = RenderWhole("song1.mod");
  // The show stops the tune at tick 229, which comes a little late when the timer lags.
  EXPECT_GT(r.seconds, 232);
  EXPECT_LT(r.seconds, 250);
  EXPECT_LT(r.peak, kMaxPeak);
  for (std::size_t s = 0; s + 1 < r.rmsDb.size(); ++s) {
    EXPECT_GT(r.rmsDb[s], kSilenceDb) << "gap at " << s << " s";
  }
}

TEST(Song1Shape, FollowsTheShowsArc) {
  const Rendering r = RenderWhole("song1.mod");
  ASSERT_GE(r.rmsDb.size(), 232u);
  const double opening = MeanDb(r, 0, 20);    // the first picture
  const double themes = MeanDb(r, 54, 106);   // the captions of the first phases
  const double middle = MeanDb(r, 121, 152);  // fountains, amok sizes
  const double climax = MeanDb(r, 185, 228);  // the title burns
  EXPECT_LT(opening + 4, themes) << "calm opening";
  EXPECT_LT(themes + 0.5, middle) << "the middle drives harder than the themes";
  EXPECT_LT(middle + 1, climax) << "the climax is the loudest part";
  for (int s = 0; s < 180; ++s) {
    EXPECT_LT(r.rmsDb.at(static_cast<std::size_t>(s)), climax + 0.5)
        << "louder than the climax at " << s << " s";
  }
}

TEST(Song2Shape, ACalmerTuneWithoutClipsOrGaps) {
  const Rendering song2 = RenderWhole("song2.mod");
  EXPECT_GT(song2.seconds, 90);
  EXPECT_LT(song2.seconds, 150);
  EXPECT_LT(song2.peak, kMaxPeak);
  for (std::size_t s = 0; s + 1 < song2.rmsDb.size(); ++s) {
    EXPECT_GT(song2.rmsDb[s], kSilenceDb) << "gap at " << s << " s";
  }
  const Rendering song1 = RenderWhole("song1.mod");
  const double song2Body = MeanDb(song2, 20, 100);
  EXPECT_LT(song2Body + 3, MeanDb(song1, 185, 228)) << "calmer than the climax it follows";
}

}  // namespace
}  // namespace audio
