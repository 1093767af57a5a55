// The committed tunes: made by the generator, laid out as the intro's resources must be.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "mod_layout.h"
#include "module_fixtures.h"
#include "tools/modgen/songs.h"

namespace audio::testing {
namespace {

// Runs the generator into a scratch folder and compares each tune byte for byte with the committed
// one. The process id in the folder's name keeps test processes running at the same time from
// overwriting each other's files.
TEST(SongFiles, TheGeneratorRewritesTheCommittedBytes) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("modgen-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  modgen::WriteSongs(folder);
  for (const char* name : {"song1.mod", "song2.mod"}) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> fresh = ReadFileBytes(folder / name);
    const std::vector<std::uint8_t> committed = CommittedSong(name);
    ASSERT_EQ(fresh.size(), committed.size());
    // Comparing inside EXPECT_TRUE keeps a mismatch down to the message below instead of printing
    // the contents of two vectors.
    EXPECT_TRUE(fresh == committed)
        << "assets/music/" << name << " is stale: run modgen and commit the result";
  }
  std::filesystem::remove_all(folder);
}

// What one tune's header and size must come to. Both parameterized tests receive it, though the
// notes test uses only the file name.
struct SongFacts {
  std::string file;
  std::string signature;
  std::size_t fileSize;
  int songLength;
  int restartByte;
  int patterns;
  int samples;
  std::size_t sampleData;
};

class SongLayout : public ::testing::TestWithParam<SongFacts> {};

TEST_P(SongLayout, MatchesTheResourceTable) {
  const SongFacts& facts = GetParam();
  const std::vector<std::uint8_t> bytes = CommittedSong(facts.file);
  const ModLayout m = ReadModLayout(bytes);
  EXPECT_EQ(bytes.size(), facts.fileSize);
  EXPECT_EQ(m.signature, facts.signature);
  EXPECT_EQ(m.songLength, facts.songLength);
  EXPECT_EQ(m.restartByte, facts.restartByte);
  EXPECT_EQ(m.patternCount, facts.patterns);
  EXPECT_EQ(m.samplesInUse, facts.samples);
  EXPECT_EQ(m.sampleDataBytes, facts.sampleData);
  // The size follows from the header: 1084 bytes, 1024 for each pattern (64 rows of 4 channels, 4
  // bytes a cell), then the samples. For song1 that is 1084 + 31 * 1024 + 115960 = 148788.
  EXPECT_EQ(m.ExpectedFileSize(), bytes.size()) << "header and size disagree";
  EXPECT_FALSE(m.title.empty());
  // The samples in use come first, with no gaps.
  for (int i = 0; i < 31; ++i) {
    // With 8 samples, slots 0 to 7 must have a length and slots 8 to 30 must have none.
    EXPECT_EQ(m.sampleLengths[static_cast<std::size_t>(i)] > 0, i < facts.samples) << "slot " << i;
  }
}

// The name function cuts "song1.mod" to "song1", because a test name may not contain a dot.
INSTANTIATE_TEST_SUITE_P(
    Songs, SongLayout,
    ::testing::Values(SongFacts{"song1.mod", "M.K.", 148788, 36, 127, 31, 8, 115960},
                      SongFacts{"song2.mod", "4CHN", 60052, 12, 0, 33, 6, 25176}),
    [](const auto& test) { return test.param.file.substr(0, 5); });

// Every channel of the band has notes in most of the positions that play; a composing slip that
// silences a part shows up here.
TEST_P(SongLayout, EveryChannelPlaysNotes) {
  const SongFacts& facts = GetParam();
  const std::vector<std::uint8_t> bytes = CommittedSong(facts.file);
  const ModLayout m = ReadModLayout(bytes);
  for (int channel = 0; channel < 4; ++channel) {
    int positionsWithNotes = 0;
    std::set<int> periods;
    // Walks the order list, not the stored patterns, so a pattern that is played twice counts at
    // both positions.
    for (int position = 0; position < m.songLength; ++position) {
      bool any = false;
      for (int row = 0; row < 64; ++row) {
        const std::size_t at =
            ModLayout::CellOffset(m.orders[static_cast<std::size_t>(position)], row, channel);
        // A period has 12 bits: the low four of the first byte, then the whole second byte. Bytes
        // 0x11 and 0xAC give 0x1AC, or 428; the high four bits of the first byte belong to the
        // sample number and are masked off. Zero means the cell starts no note.
        const int period = (bytes[at] & 0x0F) << 8 | bytes[at + 1];
        if (period != 0) {
          any = true;
          periods.insert(period);
        }
      }
      positionsWithNotes += any ? 1 : 0;
    }
    SCOPED_TRACE("channel " + std::to_string(channel));
    // In whole numbers this asks for at least 24 of song1's 36 positions and 8 of song2's 12.
    EXPECT_GE(positionsWithNotes, m.songLength * 2 / 3);
    // Channel 0 is exempt from the pitch count; the others need five different periods over the
    // whole tune.
    if (channel != 0) {
      EXPECT_GE(periods.size(), 5u) << "a tonal part needs more than a few notes";
    }
  }
}

}  // namespace
}  // namespace audio::testing
