// A render split into ranges, as the whole program makes it: the ranges' frames put together
// are the frames of one run, none missing, repeated or different, for any cut points.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/whole_program.h"

namespace {

namespace fs = std::filesystem;

class SplitRender : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("pelmit-split-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The digest lines of a recording of `range` (options of its own), after checking that the
  // video has as many frames as the lines say.
  std::vector<std::string> Render(const std::string& range) {
    const std::string name = "r" + std::to_string(++runs_);
    const fs::path video = dir_ / (name + ".mp4");
    const fs::path digests = dir_ / (name + ".txt");
    std::string messages;
    const int status = testsupport::RunPelmitIn(
        dir_, "--seed 7 --size 160x120 " + range + " --record " + video.string() +
                  " --frame-digests " + digests.string(),
        messages);
    EXPECT_EQ(status, 0) << range << "\n" << messages;
    std::vector<std::string> lines;
    std::istringstream in(testsupport::ReadBytes(digests));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_NE(messages.find("record: " + std::to_string(lines.size()) + " frames"),
              std::string::npos)
        << range << "\n" << messages;
    return lines;
  }

  // The music of `range` alone into `name` (.wav or .flac), as its 16-bit samples.
  std::string Music(const std::string& range, const std::string& name) {
    const fs::path file = dir_ / name;
    std::string messages;
    EXPECT_EQ(testsupport::RunPelmitIn(dir_, "--seed 7 --size 160x120 " + range + " --record " +
                                                 file.string(),
                                         messages),
              0)
        << range << "\n" << messages;
    std::string samples;
    FILE* out = popen(("sox '" + file.string() + "' -t s16 - 2>&1").c_str(), "r");
    if (!out) return samples;
    char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, out)) > 0;) samples.append(chunk, n);
    EXPECT_EQ(pclose(out), 0) << name;
    return samples;
  }

  // What a command prints on its standard output.
  static std::string Output(const std::string& command) {
    std::string text;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return text;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, out)) > 0;) text.append(chunk, n);
    pclose(out);
    return text;
  }

  static long long FrameOf(const std::string& line) { return std::stoll(line); }
  static int TickOf(const std::string& line) {
    std::istringstream in(line);
    long long frame = 0;
    int tick = 0;
    in >> frame >> tick;
    return tick;
  }

  fs::path dir_;
  int runs_ = 0;
};

TEST_F(SplitRender, RangesOfTicksOrFramesJoinIntoOneRun) {
  const std::vector<std::string> whole = Render("--until 4");
  ASSERT_GT(whole.size(), 200u);
  for (std::size_t k = 0; k < whole.size(); ++k) ASSERT_EQ(FrameOf(whole[k]), static_cast<long long>(k));
  EXPECT_EQ(TickOf(whole.back()), 3);

  // Tick T starts at the first frame the show shows at tick T.
  const std::vector<std::vector<int>> tickCuts = {{0, 2, 4}, {0, 1, 3, 4}};
  for (const std::vector<int>& cuts : tickCuts) {
    std::vector<std::string> joined;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
      const std::string range = (cuts[i] > 0 ? "--from " + std::to_string(cuts[i]) + " " : "") +
                                "--until " + std::to_string(cuts[i + 1]);
      SCOPED_TRACE(range);
      const std::vector<std::string> part = Render(range);
      ASSERT_FALSE(part.empty());
      EXPECT_EQ(TickOf(part.front()), cuts[i]);
      EXPECT_EQ(TickOf(part.back()), cuts[i + 1] - 1);
      joined.insert(joined.end(), part.begin(), part.end());
    }
    EXPECT_EQ(joined, whole);
  }

  const long long n = static_cast<long long>(whole.size());
  const std::vector<std::vector<long long>> frameCuts = {{0, 1, n}, {0, 97, 150, n}, {0, n - 1, n}};
  for (const std::vector<long long>& cuts : frameCuts) {
    std::vector<std::string> joined;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
      const std::string range =
          "--frames " + std::to_string(cuts[i]) + ":" + std::to_string(cuts[i + 1]);
      SCOPED_TRACE(range);
      const std::vector<std::string> part = Render(range);
      ASSERT_EQ(static_cast<long long>(part.size()), cuts[i + 1] - cuts[i]);
      joined.insert(joined.end(), part.begin(), part.end());
    }
    EXPECT_EQ(joined, whole);
  }
}

// The music of each range is exactly 735 samples a frame, and the ranges' music put together,
// WAV and FLAC alike, is one run's sample for sample: also from starts where the tune is
// placed part-way into its play (at tick 120 it has played for a minute).
TEST_F(SplitRender, TheMusicOfRangesJoinsSampleForSample) {
  const std::string whole = Music("--until 125", "whole.wav");
  constexpr std::size_t kFrameBytes = 735 * 2 * 2;
  ASSERT_GT(whole.size(), 120u * 60 * kFrameBytes);
  EXPECT_EQ(whole.size() % kFrameBytes, 0u);
  const std::size_t frames = whole.size() / kFrameBytes;
  const std::string joined = Music("--until 12", "a.flac") +
                             Music("--from 12 --until 120", "b.wav") +
                             Music("--from 120 --until 125", "c.flac");
  EXPECT_TRUE(joined == whole) << "the joined music differs";
  const std::string tail =
      Music("--frames " + std::to_string(frames - 100) + ":" + std::to_string(frames), "d.wav");
  ASSERT_EQ(tail.size(), 100 * kFrameBytes);
  EXPECT_TRUE(tail == whole.substr(whole.size() - tail.size())) << "the last 100 frames differ";
}

// Lossless pieces without music, joined by ffmpeg's concat demuxer without re-encoding,
// decode to the very frames of one run: each piece starts with a key frame and refers to no
// frame of another.
TEST_F(SplitRender, VideoPiecesJoinByCopyingIntoOneRunsFrames) {
  const std::string common = "--seed 7 --size 160x120 --no-audio --video-quality 0 --record ";
  std::string messages;
  const struct {
    const char* range;
    const char* name;
  } runs[] = {{"--until 4", "whole.mp4"}, {"--until 1", "a.mp4"},
              {"--from 1 --until 3", "b.mp4"}, {"--from 3 --until 4", "c.mp4"}};
  for (const auto& run : runs) {
    ASSERT_EQ(testsupport::RunPelmitIn(dir_, common + (dir_ / run.name).string() + " " + run.range,
                                       messages),
              0)
        << messages;
  }
  EXPECT_EQ(Output("ffprobe -v error -show_entries stream=codec_type -of csv=p=0 '" +
                   (dir_ / "whole.mp4").string() + "'"),
            "video\n")
      << "no music";
  std::ofstream((dir_ / "list.txt").string()) << "file 'a.mp4'\nfile 'b.mp4'\nfile 'c.mp4'\n";
  const std::string cd = "cd '" + dir_.string() + "' && ";
  ASSERT_EQ(std::system((cd + "ffmpeg -v error -f concat -safe 0 -i list.txt -c copy joined.mp4")
                            .c_str()),
            0);
  const auto frames = [&](const char* name) {
    return Output(cd + "ffmpeg -v error -i " + name + " -f framemd5 - | grep -v '^#' | "
                  "awk '{print $6}'");
  };
  const std::string whole = frames("whole.mp4");
  EXPECT_GT(whole.size(), 200u * 33);
  EXPECT_EQ(frames("joined.mp4"), whole);
}

}  // namespace
