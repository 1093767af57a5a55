// A start part-way: its clock (virtual while the show is advanced, then the run's own) and
// its player (the tune that would be playing starts where it would be).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/seek.h"
#include "audio/offline_mpt_player.h"

namespace app {
namespace {

// Reads the tune as raw bytes. A file that can't be opened gives an empty vector rather than an
// error, which is why SetUp checks both songs before a test body runs.
std::vector<std::uint8_t> Song(const std::string& name) {
  std::ifstream in(std::filesystem::path(INTRO_SOURCE_DIR) / "assets" / "music" / name,
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SeekClock, IsVirtualUntilArrivalThenGoesOnFromThereOnTheRunsClock) {
  platform::TVirtualClock real;
  real.Advance(1000.0);  // the real clock's own time line is anywhere
  // The seek clock starts at 0 whatever the run's clock shows. Sleep takes milliseconds and
  // WaitUntil an absolute time in seconds, so 2500 gives 2.5 and the wait then goes to 4.0, not
  // 6.5.
  TSeekClock clock(&real);
  clock.Sleep(2500);
  clock.WaitUntil(4.0);
  EXPECT_DOUBLE_EQ(clock.Now(), 4.0);
  EXPECT_DOUBLE_EQ(real.Now(), 1000.0) << "the advance takes no time on the run's clock";

  clock.Arrive();
  EXPECT_DOUBLE_EQ(clock.Now(), 4.0) << "no jump at arrival";
  // From arrival the two clocks differ by a fixed 996 s: 1000.5 on the run's clock is 4.5 here.
  // Sleeping 250 ms moves both on to 1000.75 and 4.75, and the wait until 5.0 takes the remaining
  // quarter second.
  real.Advance(0.5);
  EXPECT_DOUBLE_EQ(clock.Now(), 4.5);
  clock.Sleep(250);
  EXPECT_DOUBLE_EQ(real.Now(), 1000.75);
  clock.WaitUntil(5.0);
  EXPECT_DOUBLE_EQ(real.Now(), 1001.0);
  EXPECT_DOUBLE_EQ(clock.Now(), 5.0);
}

// On the video's grid: waits land on whole frames, and sleeping moves nothing.
TEST(SeekClock, StaysOnTheFrameGridForCapturesAndRecordings) {
  // With no run's clock behind it, the time after arrival moves only by waits.
  TSeekClock clock(nullptr);
  clock.WaitUntil(3.0);
  clock.Arrive();
  clock.Sleep(500);
  EXPECT_DOUBLE_EQ(clock.Now(), 3.0);
  clock.WaitUntil(2.0);  // already past
  EXPECT_DOUBLE_EQ(clock.Now(), 3.0);
  // 3.0 s is frame 180 at 60 frames a second. 3.001 s lies just past it, so the wait rounds up to
  // frame 181.
  clock.WaitUntil(3.001);
  EXPECT_DOUBLE_EQ(clock.Now(), 3.0 + 1.0 / 60.0);
}

class SeekPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(player.Init(audio::kDefaultDevice, audio::kMixFrequency, 0));
    ASSERT_FALSE(song1.empty());
    ASSERT_FALSE(song2.empty());
  }

  // Takes two floats per frame and moves the player on by that many frames, so successive calls
  // give successive stretches of the tune.
  std::vector<float> Render(audio::OfflineMptPlayer& from, std::size_t frames) {
    std::vector<float> out(2 * frames);
    from.Render(out.data(), frames);
    return out;
  }

  // What a player that played `song` from its start gives after `seconds`.
  std::vector<float> PlayedThrough(const std::vector<std::uint8_t>& song, double seconds,
                                   std::size_t frames) {
    audio::OfflineMptPlayer through;
    EXPECT_TRUE(through.Init(audio::kDefaultDevice, audio::kMixFrequency, 0));
    EXPECT_TRUE(Load(through, song));
    EXPECT_TRUE(through.MusicPlay());
    // The lead-in is rendered and thrown away, which brings the player to the position by really
    // playing there. Rounding keeps a product just below a whole frame from losing one.
    Render(through, static_cast<std::size_t>(std::llround(seconds * audio::kMixFrequency)));
    return Render(through, frames);
  }

  // Takes the base class so that the same call loads a plain player or the seek player wrapped
  // around one.
  static bool Load(audio::ModPlayer& p, const std::vector<std::uint8_t>& song) {
    return p.MusicLoad(true, song.data(), 0, static_cast<std::uint32_t>(song.size()), 1);
  }

  audio::OfflineMptPlayer player;
  platform::TVirtualClock clock;
  const std::vector<std::uint8_t> song1 = Song("song1.mod");
  const std::vector<std::uint8_t> song2 = Song("song2.mod");
};

// The show's music calls while it is advanced, and what is heard from arrival on.
TEST_F(SeekPlayerTest, AtArrivalTheTuneThatWouldPlayStartsWhereItWouldBe) {
  constexpr std::size_t kHalfSecond = audio::kMixFrequency / 2;
  struct Step {
    double at;        // the clock's time of the call
    const char* call;  // "load1", "load2", "play", "stop", "free"
  };
  struct Case {
    const char* label;
    std::vector<Step> steps;
    double arrival;
    const std::vector<std::uint8_t>* heard;  // null: silence
    double heardFrom;                        // seconds into the heard tune
  };
  // heardFrom is the arrival less the time of the last play: 61.5 - 1.0 = 60.5, and 40.25 - 25.0 =
  // 15.25 for the second tune. Steps stand in time order, since one clock runs through them.
  const std::vector<Case> cases = {
      {"playing since the first timer event", {{0.0, "load1"}, {1.0, "play"}}, 61.5, &song1, 60.5},
      {"stopped before arrival", {{0.0, "load1"}, {1.0, "play"}, {20.0, "stop"}}, 30.0, nullptr, 0},
      {"the second tune after the first",
       {{0.0, "load1"}, {1.0, "play"}, {20.0, "stop"}, {25.0, "free"}, {25.0, "load2"},
        {25.0, "play"}},
       40.25, &song2, 15.25},
      {"loaded but never played", {{0.0, "load2"}}, 10.0, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    audio::OfflineMptPlayer output;
    ASSERT_TRUE(output.Init(audio::kDefaultDevice, audio::kMixFrequency, 0));
    platform::TVirtualClock time;
    TSeekPlayer seek(output, time);
    for (const Step& step : c.steps) {
      time.WaitUntil(step.at);
      const std::string call = step.call;
      // Stays false if the step's name matches no call, so a misspelt step fails instead of being
      // skipped.
      bool answered = false;
      if (call == "load1") answered = Load(seek, song1);
      if (call == "load2") answered = Load(seek, song2);
      if (call == "play") answered = seek.MusicPlay();
      if (call == "stop") answered = seek.MusicStop();
      if (call == "free") answered = seek.MusicFree();
      EXPECT_TRUE(answered) << call;
      // Rendered from the wrapped output, not through the seek player, and without moving `time`.
      EXPECT_EQ(Render(output, 4410), std::vector<float>(2 * 4410, 0.0f))
          << "nothing is heard while the show is advanced";
    }
    time.WaitUntil(c.arrival);
    seek.Arrive();
    const std::vector<float> heard = Render(output, kHalfSecond);
    if (c.heard) {
      // Compared exactly, sample by sample, with no tolerance for a start that is slightly off.
      EXPECT_EQ(heard, PlayedThrough(*c.heard, c.heardFrom, kHalfSecond));
    } else {
      EXPECT_EQ(heard, std::vector<float>(2 * kHalfSecond, 0.0f));
    }
  }
}

TEST_F(SeekPlayerTest, AfterArrivalEveryCallIsPassedOn) {
  TSeekPlayer seek(player, clock);
  EXPECT_EQ(seek.GetVersion(), audio::kExpectedPlayerVersion);
  seek.Arrive();
  ASSERT_TRUE(Load(seek, song2));
  // Time passing between load and play must not count after arrival: the tune still starts at 0.0,
  // not 5 s in.
  clock.Advance(5.0);
  ASSERT_TRUE(seek.MusicPlay());
  EXPECT_EQ(Render(player, 22050), PlayedThrough(song2, 0.0, 22050)) << "from the tune's start";
  ASSERT_TRUE(seek.MusicStop());
  EXPECT_EQ(Render(player, 4410), std::vector<float>(2 * 4410, 0.0f));
}

}  // namespace
}  // namespace app
