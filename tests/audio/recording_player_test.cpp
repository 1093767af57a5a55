/*
 * Checks a player double that notes each call made on it and replies with values set on its public
 * fields. Calls are made through the interface or directly, then read back as text.
 */
#include "recording_player.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

namespace audio::testing {
namespace {

using ::testing::ElementsAre;

// The calls go through a ModPlayer reference, so they reach the recorder by the interface that
// playing code uses.
TEST(RecordingPlayer, RecordsEveryCallInOrderWithItsArguments) {
  RecordingPlayer player;
  const std::array<unsigned char, 8> bytes{};
  ModPlayer& asPlayer = player;
  asPlayer.GetVersion();
  asPlayer.Init(kDefaultDevice, kMixFrequency, 0);
  asPlayer.MusicLoad(true, bytes.data(), 2, 6, 1);
  asPlayer.MusicPlay();
  asPlayer.MusicStop();
  asPlayer.MusicFree();

  EXPECT_THAT(player.Descriptions(),
              ElementsAre("GetVersion()", "Init(-1, 44100, 0)", "MusicLoad(memory, 2, 6, 1)",
                          "MusicPlay()", "MusicStop()", "MusicFree()"));
  // The text shows only "memory" for the source, so the pointer is checked apart, on the third
  // call (index 2).
  EXPECT_EQ(player.calls[2].data, bytes.data());
}

TEST(RecordingPlayer, AnswersWhatTheTestSets) {
  RecordingPlayer player;
  player.version = 0x10001;
  player.initResult = false;
  player.musicResult = false;
  EXPECT_EQ(player.GetVersion(), 0x10001u);
  EXPECT_FALSE(player.Init(kDefaultDevice, kMixFrequency, 0));
  EXPECT_FALSE(player.MusicLoad(true, nullptr, 0, 0, 1));
  EXPECT_FALSE(player.MusicPlay());
  EXPECT_FALSE(player.MusicStop());
  EXPECT_FALSE(player.MusicFree());

  // An untouched player accepts its calls and reports the expected version, so a test sets only
  // the answers it wants changed.
  RecordingPlayer willing;
  EXPECT_EQ(willing.GetVersion(), kExpectedPlayerVersion);
  EXPECT_TRUE(willing.Init(kDefaultDevice, kMixFrequency, 0));
  EXPECT_TRUE(willing.MusicPlay());
}

}  // namespace
}  // namespace audio::testing
