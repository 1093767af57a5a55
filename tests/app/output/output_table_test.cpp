// The table of outputs: the name or option that picks each row, the sink it makes, the format
// that sink writes, and the clear error for a name no row takes.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/output/output_table.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class OutputTable : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() /
            ("pelmit-outputs-" + std::to_string(getpid()) + "-" + test->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    // The video's sink checks only that the program it is to run is a file.
    std::ofstream(root_ / "ffmpeg") << "#!/bin/sh\n";
    options_.ffmpegProgram = (root_ / "ffmpeg").string();
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
  app::TOptions options_;
};

TEST_F(OutputTable, RecordsNamePickTheirRowByExtensionInAnyCase) {
  const struct {
    const char* name;
    const char* format;  // nullptr: no row
    bool pictures;
  } cases[] = {
      {"show.mp4", "mp4", true},   {"SHOW.M4V", "mp4", true},         {"show.mov", "mov", true},
      {"music.wav", "wav", false}, {"music.FLAC", "flac", false},     {"show.avi", nullptr, false},
      {"show", nullptr, false},    {"show.mp4.part", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const app::TOutputRow* row = app::RecordRow(c.name);
    if (!c.format) {
      EXPECT_EQ(row, nullptr);
      continue;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->format, c.format);
    EXPECT_EQ(row->pictures, c.pictures);
    app::TOptions options;
    options.recordPath = c.name;
    EXPECT_EQ(options.MusicOnly(), !c.pictures);
  }
}

// Every row, the digests' and the stills' as well as the recordings', makes its own sink:
// its label, and whether it needs pictures, as the row says.
TEST_F(OutputTable, EachRowMakesItsSink) {
  int made = 0;
  for (const app::TOutputRow& row : app::OutputTable()) {
    SCOPED_TRACE(std::string(row.option) + " " + (row.extension ? row.extension : ""));
    app::TOptions options = options_;
    const std::string name = "out" + std::to_string(++made) + (row.extension ? row.extension : "");
    options.*row.place = (root_ / name).string();
    if (row.place == &app::TOptions::captureDir) options.captureTicks = {1};
    const auto sinks = app::MakeSinks(options);
    ASSERT_EQ(sinks.size(), 1u);
    EXPECT_EQ(sinks[0]->Label(), row.label);
    EXPECT_EQ(sinks[0]->Needs().pictures, row.pictures);
  }
}

// The recording first: it speaks for the run.
TEST_F(OutputTable, SinksComeInTheTablesOrder) {
  options_.digestsPath = (root_ / "digests.txt").string();
  options_.captureDir = (root_ / "stills").string();
  options_.captureTicks = {1, 2};
  options_.recordPath = (root_ / "show.mp4").string();
  const auto sinks = app::MakeSinks(options_);
  std::vector<std::string> labels;
  for (const auto& sink : sinks) labels.push_back(sink->Label());
  EXPECT_EQ(labels, (std::vector<std::string>{"record", "capture", "frame digests"}));
}

TEST_F(OutputTable, ANameNoRowTakesIsRefusedAfterWhatIsWrongWithThePlace) {
  const struct {
    std::string path;
    std::string says;
  } cases[] = {
      {(root_ / "show.avi").string(), "record: cannot record " + (root_ / "show.avi").string() +
                                          ": name it .mp4, .m4v, .mov, .wav or .flac"},
      {root_.string(), "record: cannot write " + root_.string() + ": it is a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    options_.recordPath = c.path;
    try {
      app::MakeSinks(options_);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, c.says.size()), c.says);
    }
  }
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(root_)) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"ffmpeg"}) << "nothing is left behind";
}

// The help names every ending --record takes, as the table has them.
TEST_F(OutputTable, TheHelpNamesEveryEndingOfTheTable) {
  const std::string usage = app::UsageText();
  for (const app::TOutputRow& row : app::OutputTable()) {
    if (row.extension) {
      EXPECT_NE(usage.find(row.extension), std::string::npos) << row.extension;
    }
  }
}

// The music rows write the format they name: a finished file of each, and what an
// interruption keeps (nothing in place of an existing file).
TEST_F(OutputTable, TheMusicRowsWriteTheirFormatAndAnInterruptionReplacesNothing) {
  const struct {
    const char* name;
    std::string magic;  // the file's first bytes
    bool interrupted;
    bool existing;
    const char* says;
  } cases[] = {
      {"m.wav", "RIFF", false, false, "record: 2 frames of music (0:00, 1470 samples) written to "},
      {"m.flac", "fLaC", false, false,
       "record: 2 frames of music (0:00, 1470 samples) written to "},
      {"m.wav", "RIFF", true, false,
       "record: interrupted by SIGINT at tick 7; the 0.0 s recorded are in "},
      {"m.flac", "", true, true, "record: interrupted by SIGINT at tick 7; nothing was kept"},
  };
  // Noise, which no format squeezes to nothing.
  std::vector<float> block(2 * app::kAudioBlockFrames);
  unsigned state = 1;
  for (float& sample : block) {
    state = state * 1103515245u + 12345u;
    sample = static_cast<float>(state >> 16) / 32768.0f - 1.0f;
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.interrupted ? " interrupted" : ""));
    const fs::path path = root_ / c.name;
    fs::remove(path);
    if (c.existing) std::ofstream(path) << "the user's own";
    options_.recordPath = path.string();
    options_.overwrite = c.existing;
    auto sinks = app::MakeSinks(options_);
    ASSERT_EQ(sinks.size(), 1u);
    app::TFrame frame;
    frame.audio = block.data();
    frame.audioFrames = app::kAudioBlockFrames;
    for (int i = 0; i < 2; ++i) {
      frame.index = i;
      EXPECT_TRUE(sinks[0]->Add(frame));
    }
    const std::string line =
        c.interrupted ? sinks[0]->Abandon({"SIGINT", "tick 7", "tick 0"}) : sinks[0]->Finish();
    sinks.clear();
    EXPECT_EQ(line.substr(0, std::string(c.says).size()), c.says);
    const std::string bytes = ReadBytes(path);
    if (c.existing) {
      EXPECT_EQ(bytes, "the user's own");
    } else {
      EXPECT_EQ(bytes.substr(0, 4), c.magic);
      EXPECT_GT(bytes.size(), 1000u);
    }
  }
}

}  // namespace
