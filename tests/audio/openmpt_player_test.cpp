// The player with a real output device, on SDL's dummy driver (or none at all).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "audio/openmpt_player.h"
#include "audio/silent_player.h"
#include "module_fixtures.h"

namespace audio {
namespace {

using testing::CommittedSong;
using ::testing::HasSubstr;

bool Load(ModPlayer& player, const std::vector<std::uint8_t>& bytes) {
  return player.MusicLoad(true, bytes.data(), 0, static_cast<std::uint32_t>(bytes.size()), 1);
}

// Sets an environment variable for the life of the object and puts the old value back.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may no longer
    // hold it afterwards.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnvironment() {
    // An empty optional means the variable was not set, which differs from being set to an empty
    // string, so it is removed again rather than blanked.
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  // A copy would restore the variable a second time, possibly over a newer value.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

TEST(OpenMptPlayer, PlaysTheIntrosCallSequenceOnAnOpenDevice) {
  // Declared before the player, so it is destroyed after it and the driver setting holds for the
  // player's whole life.
  ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
  const std::vector<std::uint8_t> song1 = CommittedSong("song1.mod");
  const std::vector<std::uint8_t> song2 = CommittedSong("song2.mod");
  OpenMptPlayer player;
  EXPECT_EQ(player.GetVersion(), 2u);
  ASSERT_TRUE(player.Init(kDefaultDevice, kMixFrequency, 0));
  EXPECT_TRUE(Load(player, song1));
  EXPECT_TRUE(player.MusicPlay());
  EXPECT_TRUE(player.MusicStop());
  EXPECT_TRUE(player.MusicFree());
  EXPECT_TRUE(Load(player, song2));
  EXPECT_TRUE(player.MusicPlay());
  // The second tune is stopped but not freed, so the player is destroyed with a module still
  // loaded.
  EXPECT_TRUE(player.MusicStop());
}

TEST(OpenMptPlayer, AfterAFailedInitEveryCallFailsQuietly) {
  // SDL knows no driver of this name, so opening the audio output fails on every machine, with or
  // without a sound card.
  ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
  const std::vector<std::uint8_t> song1 = CommittedSong("song1.mod");
  OpenMptPlayer player;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(player.Init(kDefaultDevice, kMixFrequency, 0));
  const std::string warning = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(warning, ::testing::StartsWith("audio: no audio output"));

  ::testing::internal::CaptureStderr();
  // Captured separately from Init's warning, so that the empty text expected below covers these
  // four calls alone.
  EXPECT_FALSE(Load(player, song1));
  EXPECT_FALSE(player.MusicPlay());
  EXPECT_FALSE(player.MusicStop());
  EXPECT_FALSE(player.MusicFree());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "later calls fail quietly";
  // The version does not depend on an open device.
  EXPECT_EQ(player.GetVersion(), 2u);
}

TEST(OpenMptPlayer, RefusesADeviceNumberThatDoesNotExist) {
  ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
  OpenMptPlayer player;
  ::testing::internal::CaptureStderr();
  // The dummy driver itself works here, so the device number is what makes Init fail. The warning
  // has to name that number.
  EXPECT_FALSE(player.Init(4000, kMixFrequency, 0));
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("device number 4000"));
  EXPECT_FALSE(player.MusicPlay());
}

TEST(OpenMptPlayer, RefusesAGarbledModuleAndGoesOnSilently) {
  ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
  const std::vector<std::uint8_t> song1 = CommittedSong("song1.mod");
  OpenMptPlayer player;
  ASSERT_TRUE(player.Init(kDefaultDevice, kMixFrequency, 0));
  ::testing::internal::CaptureStderr();
  // Only the first 100 bytes of a good tune are offered, too few for a module header. The length
  // passed in counts, not the size of the data behind it.
  EXPECT_FALSE(player.MusicLoad(true, song1.data(), 0, 100, 1));
  EXPECT_THAT(::testing::internal::GetCapturedStderr(),
              ::testing::StartsWith("audio: refused a module of 100 bytes"));
  EXPECT_FALSE(player.MusicPlay());
  // Stop still succeeds because the device is open, whereas after a failed Init it returns false.
  EXPECT_TRUE(player.MusicStop());
}

TEST(SilentPlayer, AnswersLikeAWorkingPlayer) {
  SilentPlayer player;
  const std::uint8_t byte = 0;
  EXPECT_EQ(player.GetVersion(), 2u);
  EXPECT_TRUE(player.Init(kDefaultDevice, kMixFrequency, 0));
  // A single zero byte is accepted as a module, so a caller goes through its usual sequence
  // without meeting a failure.
  EXPECT_TRUE(player.MusicLoad(true, &byte, 0, 1, 1));
  EXPECT_TRUE(player.MusicPlay());
  EXPECT_TRUE(player.MusicStop());
  EXPECT_TRUE(player.MusicFree());
}

}  // namespace
}  // namespace audio
