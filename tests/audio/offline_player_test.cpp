// The player semantics, observed through the offline player's output.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "audio/offline_mpt_player.h"
#include "module_fixtures.h"

namespace audio {
namespace {

using testing::CommittedSong;
using ::testing::HasSubstr;
using testing::ShortModule;

// Sixty of these blocks make exactly one second, 60 * 735 = 44100 sample frames.
constexpr std::size_t kAudioBlock = 735;  // the sample frames of one 1/60 s video frame at 44.1 kHz

// `sampleFrames` left and right pairs.
std::vector<float> Render(OfflineMptPlayer& player, std::size_t sampleFrames,
                          std::size_t* fromModule = nullptr) {
  // Two floats per frame. 123 is neither silence nor a likely sample, so any part of the buffer
  // the player leaves untouched fails both the silence checks and the sample-for-sample
  // comparisons.
  std::vector<float> out(2 * sampleFrames, 123.0f);  // garbage that must be overwritten
  const std::size_t got = player.Render(out.data(), sampleFrames);
  // The count is in frames, not floats. Callers set their variable to a value the test does not
  // expect, so a count that is never written cannot pass.
  if (fromModule) *fromModule = got;
  return out;
}

// The comparison is exact: the faintest residue of a tune counts as sound. An empty vector counts
// as silent.
bool IsSilent(const std::vector<float>& samples) {
  return std::all_of(samples.begin(), samples.end(), [](float v) { return v == 0.0f; });
}

// Both channels go into one figure. An empty vector would divide zero by zero and give NaN, so
// pass at least one sample.
double Rms(const std::vector<float>& samples) {
  double sum = 0;
  for (float v : samples) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

// Loads the whole vector from memory at offset 0. Tests that need another offset, an empty block
// or a file name call MusicLoad directly.
bool Load(ModPlayer& player, const std::vector<std::uint8_t>& bytes) {
  return player.MusicLoad(true, bytes.data(), 0, static_cast<std::uint32_t>(bytes.size()), 1);
}

// Each test gets a new, initialised player and its own copies of both tunes. Expected sound comes
// from a second player, so a test compares a player with a history against one without.
class OfflinePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(player.Init(kDefaultDevice, kMixFrequency, 0));
    // A file that cannot be opened reads as an empty vector, so the size check catches a missing
    // tune as well as a changed one. A failed ASSERT here skips the test body.
    ASSERT_EQ(song1.size(), 148788u) << "assets/music/song1.mod missing or changed";
    ASSERT_EQ(song2.size(), 60052u) << "assets/music/song2.mod missing or changed";
  }

  // The first sample frames of a module played by a player that never played anything else.
  std::vector<float> FreshStart(const std::vector<std::uint8_t>& bytes, std::size_t sampleFrames) {
    // The checks below are EXPECT because ASSERT needs a function that returns void.
    OfflineMptPlayer fresh;
    EXPECT_TRUE(fresh.Init(kDefaultDevice, kMixFrequency, 0));
    EXPECT_TRUE(Load(fresh, bytes));
    EXPECT_TRUE(fresh.MusicPlay());
    return Render(fresh, sampleFrames);
  }

  OfflineMptPlayer player;
  const std::vector<std::uint8_t> song1 = CommittedSong("song1.mod");
  const std::vector<std::uint8_t> song2 = CommittedSong("song2.mod");
};

TEST_F(OfflinePlayerTest, AnswersTheExpectedVersion) {
  EXPECT_EQ(player.GetVersion(), 2u);
}

// Before play and after stop the player renders silence and reads nothing of the module.
TEST_F(OfflinePlayerTest, ALoadedModuleWaitsForPlayAndStopGivesSilence) {
  const struct {
    const char* what;
    bool playedAndStopped;  // twenty seconds in, well into the tune
    std::size_t sampleFrames;
  } cases[] = {
      {"loaded, not yet played", false, 4410},
      {"stopped after twenty seconds", true, 44100},
  };
  // A fresh player per case keeps the played tune of one case out of the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OfflineMptPlayer fresh;
    ASSERT_TRUE(fresh.Init(kDefaultDevice, kMixFrequency, 0));
    ASSERT_TRUE(Load(fresh, song1));
    if (c.playedAndStopped) {
      ASSERT_TRUE(fresh.MusicPlay());
      Render(fresh, 20 * 44100);
      ASSERT_TRUE(fresh.MusicStop());
    }
    // Starts at 1 so that the 0 expected below has to come from the player.
    std::size_t fromModule = 1;
    EXPECT_TRUE(IsSilent(Render(fresh, c.sampleFrames, &fromModule)));
    EXPECT_EQ(fromModule, 0u);
  }
}

TEST_F(OfflinePlayerTest, PlayStartsAtTheBeginning) {
  ASSERT_TRUE(Load(player, song1));
  ASSERT_TRUE(player.MusicPlay());
  std::size_t fromModule = 0;
  const std::vector<float> first = Render(player, 44100, &fromModule);
  EXPECT_EQ(fromModule, 44100u);
  // Without this check the comparison below could pass on two silent buffers.
  EXPECT_GT(Rms(first), 0.001) << "the opening second of song1 should be heard";
  EXPECT_EQ(first, FreshStart(song1, 44100));
}

TEST_F(OfflinePlayerTest, PlayAgainRestartsFromTheBeginning) {
  ASSERT_TRUE(Load(player, song1));
  ASSERT_TRUE(player.MusicPlay());
  // Three seconds in, a play that merely carried on would differ from the opening second.
  Render(player, 3 * 44100);
  ASSERT_TRUE(player.MusicPlay());
  EXPECT_EQ(Render(player, 44100), FreshStart(song1, 44100));

  // And after a stop, too.
  ASSERT_TRUE(player.MusicStop());
  ASSERT_TRUE(player.MusicPlay());
  EXPECT_EQ(Render(player, 44100), FreshStart(song1, 44100));
}

TEST_F(OfflinePlayerTest, LoadingMakesTheNewModuleCurrent) {
  ASSERT_TRUE(Load(player, song1));
  ASSERT_TRUE(player.MusicPlay());
  Render(player, 44100);
  // Loaded over a tune that is still playing, with neither a stop nor a free in between.
  ASSERT_TRUE(Load(player, song2));
  EXPECT_TRUE(IsSilent(Render(player, 4410))) << "the new module waits for play";
  ASSERT_TRUE(player.MusicPlay());
  const std::vector<float> start = Render(player, 44100);
  EXPECT_EQ(start, FreshStart(song2, 44100));
  // Shows that the two openings differ, so the match with song2 above means something.
  EXPECT_NE(start, FreshStart(song1, 44100));
}

TEST_F(OfflinePlayerTest, FreeReleasesTheModule) {
  ASSERT_TRUE(Load(player, song1));
  ASSERT_TRUE(player.MusicPlay());
  Render(player, 4410);
  EXPECT_TRUE(player.MusicFree());
  EXPECT_TRUE(IsSilent(Render(player, 4410)));
  EXPECT_FALSE(player.MusicPlay()) << "nothing is left to play";
  EXPECT_TRUE(IsSilent(Render(player, 4410)));
  // The intro's tick-235 sequence: free, load the second tune, play.
  ASSERT_TRUE(Load(player, song2));
  ASSERT_TRUE(player.MusicPlay());
  EXPECT_EQ(Render(player, 44100), FreshStart(song2, 44100));
}

TEST_F(OfflinePlayerTest, AnEndedModuleIsNotRestarted) {
  const std::vector<std::uint8_t> shortModule = ShortModule();
  ASSERT_TRUE(Load(player, shortModule));
  ASSERT_TRUE(player.MusicPlay());
  std::size_t fromModule = 0;
  const std::vector<float> all = Render(player, 3 * 44100, &fromModule);
  // 1.28 * 44100 is about 56448 frames. The tail allowed below is a quarter of a second, 11025
  // frames.
  const auto expected = static_cast<std::size_t>(testing::kShortModuleSeconds * 44100);
  // libopenmpt lets the last note fade for a moment after the final row.
  EXPECT_GE(fromModule, expected);
  EXPECT_LT(fromModule, expected + 44100 / 4);
  // 2 * 44100 floats are one second of stereo, which lies wholly inside the 1.28 s of the note.
  EXPECT_GT(Rms({all.begin(), all.begin() + 2 * 44100}), 0.01);
  // Frames are doubled to index floats. Everything after the last frame from the module must be
  // zero, not the 123 the buffer began with.
  EXPECT_TRUE(IsSilent({all.begin() + 2 * static_cast<std::ptrdiff_t>(fromModule), all.end()}));
  EXPECT_TRUE(IsSilent(Render(player, 5 * 44100, &fromModule)));
  EXPECT_EQ(fromModule, 0u);
}

TEST_F(OfflinePlayerTest, AudioBlockPullsMatchOneLongRender) {
  ASSERT_TRUE(Load(player, song1));
  ASSERT_TRUE(player.MusicPlay());
  std::vector<float> pulled;
  for (int block = 0; block < 60; ++block) {
    std::size_t fromModule = 0;
    const std::vector<float> chunk = Render(player, kAudioBlock, &fromModule);
    // A short block would shift all later samples, so the test stops at the first one.
    ASSERT_EQ(fromModule, kAudioBlock) << "audio block " << block;
    pulled.insert(pulled.end(), chunk.begin(), chunk.end());
  }
  EXPECT_EQ(pulled, FreshStart(song1, 60 * kAudioBlock));
}

// A show started part-way starts its tune part-way: what follows is, sample for sample,
// what a play from the start gives after that long, at a row's start or inside a row.
TEST_F(OfflinePlayerTest, PlayFromATimeContinuesAsAPlayFromTheStartWould) {
  struct Case {
    const char* label;
    const std::vector<std::uint8_t>* song;
    double seconds;
  };
  for (const Case& c : {Case{"song1 near its start", &song1, 3.0},
                        Case{"song1 inside a row", &song1, 61.2345},
                        Case{"song2 inside a row", &song2, 14.3017}}) {
    SCOPED_TRACE(c.label);
    // Rounded to the nearest frame: 61.2345 s is 2700441.45 frames, so 2700441 are skipped;
    // 14.3017 s is 630704.97, so 630705 are.
    const auto skipped = static_cast<std::ptrdiff_t>(std::llround(c.seconds * 44100));
    const std::vector<float> through =
        FreshStart(*c.song, static_cast<std::size_t>(skipped) + 22050);
    // The half second after the skipped frames, 2 floats for each of them.
    const std::vector<float> expected(through.begin() + 2 * skipped, through.end());
    ASSERT_GT(Rms(expected), 0.01) << "a heard moment of the tune";
    ASSERT_TRUE(Load(player, *c.song));
    ASSERT_TRUE(player.MusicPlayFrom(c.seconds));
    EXPECT_EQ(Render(player, 22050), expected);
  }
}

TEST_F(OfflinePlayerTest, PlayFromPastTheEndPlaysNothing) {
  const std::vector<std::uint8_t> shortModule = ShortModule();
  ASSERT_TRUE(Load(player, shortModule));
  // Starting at 6.28 s in a module of 1.28 s is still accepted; only the rendering shows that
  // nothing is left.
  ASSERT_TRUE(player.MusicPlayFrom(testing::kShortModuleSeconds + 5.0));
  std::size_t fromModule = 1;
  EXPECT_TRUE(IsSilent(Render(player, 44100, &fromModule)));
  EXPECT_EQ(fromModule, 0u);
}

struct RefusedCase {
  std::string label;
  std::vector<std::uint8_t> bytes;
  std::string reason;  // part of the warning
};

std::vector<RefusedCase> RefusedCases() {
  const std::vector<std::uint8_t> song1 = CommittedSong("song1.mod");
  // Longer than the 1084 bytes that ReadModLayout takes as the header, so it cannot be refused
  // merely for being short.
  std::vector<std::uint8_t> garbage(4096);
  // A fixed pattern, the same on each run. At offset 1080, where a module has its signature, it
  // gives 136, 143, 150 and 157, which are not letters.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 7);
  return {
      {"empty", {}, "truncated"},
      {"cut inside the header", {song1.begin(), song1.begin() + 600}, "truncated"},
      {"garbage", garbage, "not in any module format"},
  };
}

TEST_F(OfflinePlayerTest, RefusesModulesItCannotLoadWithOneClearLine) {
  for (const RefusedCase& c : RefusedCases()) {
    SCOPED_TRACE(c.label);
    // A good tune is playing before each refusal, so the silence checked below also shows that a
    // refused load drops the module before it.
    ASSERT_TRUE(Load(player, song1));
    ASSERT_TRUE(player.MusicPlay());
    ::testing::internal::CaptureStderr();
    // An empty vector may have no storage; the player must not read it either way.
    const std::uint8_t none = 0;
    const bool loaded = player.MusicLoad(true, c.bytes.empty() ? &none : c.bytes.data(), 0,
                                         static_cast<std::uint32_t>(c.bytes.size()), 1);
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(loaded);
    EXPECT_THAT(warning, ::testing::StartsWith("audio: refused a module of " +
                                               std::to_string(c.bytes.size()) + " bytes"));
    EXPECT_THAT(warning, HasSubstr(c.reason));
    EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
    // Nothing plays afterwards, and nothing can be started, without a sound or a crash.
    EXPECT_TRUE(IsSilent(Render(player, 4410)));
    EXPECT_FALSE(player.MusicPlay());
    EXPECT_TRUE(IsSilent(Render(player, 4410)));
    // With nothing loaded, stop and free still succeed on an initialised player, unlike play, and
    // unlike the same calls before Init.
    EXPECT_TRUE(player.MusicStop());
    EXPECT_TRUE(player.MusicFree());
  }
}

TEST_F(OfflinePlayerTest, LoadsTheModuleAtTheGivenOffset) {
  // Guard bytes on both sides that no module format would accept.
  std::vector<std::uint8_t> block(16 + song2.size() + 16, 0xEE);
  // The length passed below is that of the tune alone, so neither the 16 bytes before it nor the
  // 16 after it belong to the module.
  std::copy(song2.begin(), song2.end(), block.begin() + 16);
  ASSERT_TRUE(
      player.MusicLoad(true, block.data(), 16, static_cast<std::uint32_t>(song2.size()), 1));
  ASSERT_TRUE(player.MusicPlay());
  EXPECT_EQ(Render(player, 44100), FreshStart(song2, 44100));
}

TEST_F(OfflinePlayerTest, RefusesToLoadFromAFile) {
  ::testing::internal::CaptureStderr();
  // With the first argument false the data is a file name, and 9 is the length of "song1.mod".
  EXPECT_FALSE(player.MusicLoad(false, "song1.mod", 0, 9, 1));
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("audio: refused"));
  EXPECT_FALSE(player.MusicPlay());
}

TEST_F(OfflinePlayerTest, ControlCallsWhileRenderingKeepTheOutputSound) {
  // The GUI thread swaps modules while the audio thread renders; every frame must stay a
  // finite, in-range sample whatever the interleaving.
  std::atomic<bool> done = false;
  std::atomic<bool> bad = false;
  // The lambda holds player and both flags by reference, so the thread must be joined before they
  // go out of scope. That is why the loop below uses EXPECT: a failed ASSERT would return with the
  // thread still running and end the program.
  std::thread renderer([&] {
    std::vector<float> buffer(2 * 512);
    while (!done) {
      player.Render(buffer.data(), 512);
      for (float v : buffer) {
        // NaN compares false with any limit, so isfinite has to be asked as well. The limit of 4
        // is far above full scale and catches garbage, not clipping.
        if (!std::isfinite(v) || std::abs(v) > 4.0f) bad = true;
      }
    }
  });
  for (int round = 0; round < 40; ++round) {
    EXPECT_TRUE(Load(player, round % 2 ? song1 : song2));
    EXPECT_TRUE(player.MusicPlay());
    EXPECT_TRUE(player.MusicStop());
    EXPECT_TRUE(player.MusicPlay());
    EXPECT_TRUE(player.MusicPlay());
    // After rounds 0, 5, 10 and so on the next load finds no module; after the others it replaces
    // one that is playing.
    if (round % 5 == 0) {
      EXPECT_TRUE(player.MusicFree());
    }
  }
  // The renderer loops until this is set, so it has to come before the join.
  done = true;
  renderer.join();
  EXPECT_FALSE(bad);
}

// Even stop and free answer false here, and nothing is logged, whereas a refused load after Init
// writes a warning.
TEST(OfflinePlayerBeforeInit, EveryCallFailsQuietly) {
  OfflineMptPlayer player;
  const std::vector<std::uint8_t> song1 = CommittedSong("song1.mod");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Load(player, song1));
  EXPECT_FALSE(player.MusicPlay());
  EXPECT_FALSE(player.MusicStop());
  EXPECT_FALSE(player.MusicFree());
  std::size_t fromModule = 1;
  EXPECT_TRUE(IsSilent(Render(player, 735, &fromModule)));
  EXPECT_EQ(fromModule, 0u);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(OfflinePlayerInit, RefusesARateItCannotRender) {
  OfflineMptPlayer player;
  ::testing::internal::CaptureStderr();
  // Init must answer false and name the rate in its message.
  EXPECT_FALSE(player.Init(kDefaultDevice, 100, 0));
  EXPECT_THAT(::testing::internal::GetCapturedStderr(),
              HasSubstr("audio: cannot render at 100 Hz"));
  EXPECT_FALSE(player.MusicPlay());
}

}  // namespace
}  // namespace audio
