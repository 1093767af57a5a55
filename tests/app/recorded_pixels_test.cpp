// The pixels of a recording: a frame decoded from the video against the PNG capture of the
// same moment, made in the same run.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/png_codec.h"
#include "support/image_compare.h"
#include "support/whole_program.h"

namespace {

namespace fs = std::filesystem;

// Every frame of a video as RGBA, top row first.
std::vector<std::vector<std::uint8_t>> DecodedFrames(const fs::path& video, int width, int height) {
  const std::string command =
      "ffmpeg -nostdin -v error -i '" + video.string() + "' -f rawvideo -pix_fmt rgba -";
  std::vector<std::vector<std::uint8_t>> frames;
  FILE* in = popen(command.c_str(), "r");
  if (!in) return frames;
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(width) * height * 4);
  while (std::fread(frame.data(), 1, frame.size(), in) == frame.size()) frames.push_back(frame);
  pclose(in);
  return frames;
}

// The largest difference of a colour channel's average over a block of kBlock x kBlock
// pixels between two RGBA pictures.
constexpr int kBlock = 16;
double LargestBlockDifference(const std::vector<std::uint8_t>& a,
                              const std::vector<std::uint8_t>& b, int width, int height) {
  double largest = 0;
  for (int by = 0; by + kBlock <= height; by += kBlock) {
    for (int bx = 0; bx + kBlock <= width; bx += kBlock) {
      for (int c = 0; c < 3; ++c) {
        long sum = 0;
        for (int y = by; y < by + kBlock; ++y) {
          for (int x = bx; x < bx + kBlock; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4 + c;
            sum += static_cast<int>(a[at]) - static_cast<int>(b[at]);
          }
        }
        largest = std::max(largest, std::abs(static_cast<double>(sum)) / (kBlock * kBlock));
      }
    }
  }
  return largest;
}

// The capture of tick 20 is the frame the video shows there: the opening picture, whose blue
// title over a white skull with red eyes turns orange when red and blue trade places, and
// whose title goes to the bottom when the rows are not turned over. The encoder's loss is
// measured as block averages: H.264 at quality 20 keeps colour at half resolution and
// quantises fine detail, which moves single pixels by up to ~120 levels at the picture's thin
// lines, but an average over 16 x 16 pixels stays within 8 levels of the capture in every
// block (0.3 on average over the picture); the tolerances are twice and three times that.
// Red and blue swapped differ by over 100 levels in the title's blocks (2.5 on average), the
// picture upside down by over 200 (11), and a frame two before, where a light has moved, by
// 140.
TEST(RecordedPixels, AVideoFrameIsTheCapturedFrame) {
  constexpr double kBlockTolerance = 16;
  constexpr double kMeanTolerance = 1.0;
  const fs::path dir = fs::temp_directory_path() / ("pelmit-pixels-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path video = dir / "v.mp4";
  ASSERT_EQ(testsupport::RunPelmit("--seed 7 --from 19 --until 20 --capture " + dir.string() +
                                   " --at 20 --record " + video.string()),
            0);
  int width = 0, height = 0;
  const std::vector<std::uint8_t> captured =
      platform::ReadPNG((dir / "tick020.png").string(), width, height);
  ASSERT_FALSE(captured.empty());
  const auto frames = DecodedFrames(video, width, height);
  ASSERT_FALSE(frames.empty()) << "no frame of " << width << "x" << height << " decoded";

  // The video goes on for a frame or two after the capture while the run stops: the frame
  // meant is the one closest to it.
  std::size_t closest = 0;
  double closestDifference = 1e9;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const double difference = LargestBlockDifference(captured, frames[i], width, height);
    if (difference < closestDifference) {
      closest = i;
      closestDifference = difference;
    }
  }
  const auto pixels = testsupport::CompareRGBA(captured, frames[closest]);
  EXPECT_LE(closestDifference, kBlockTolerance) << "frame " << closest << " of " << frames.size();
  EXPECT_LE(pixels.meanDifference, kMeanTolerance)
      << "frame " << closest << " of " << frames.size();
  if (HasFailure()) {
    platform::WritePNG("recorded-frame.actual.png", width, height, frames[closest]);
  }
  fs::remove_all(dir);
}

}  // namespace
