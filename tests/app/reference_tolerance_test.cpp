// The show's reference tolerances catch what a regression looks like: one colour channel of a
// 40 x 40 box off by 32 levels, and the whole frame one pixel out of place. The committed
// frames themselves pass, and a failure leaves the actual frame and a difference image.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/png_codec.h"
#include "support/image_compare.h"
#include "support/reference_tolerances.h"

namespace {

namespace fs = std::filesystem;
using testsupport::kShowReferenceFrames;
using testsupport::ReferenceFrame;

struct TFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  std::uint8_t* At(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

TFrame Committed(const ReferenceFrame& reference) {
  TFrame frame;
  frame.rgba =
      platform::ReadPNG(testsupport::ShowReferencePath(reference.file), frame.width, frame.height);
  EXPECT_FALSE(frame.rgba.empty()) << reference.file;
  return frame;
}

// 32 levels up, or down where that would pass white.
TFrame WithBox(TFrame frame, int left, int top, int channel) {
  for (int y = top; y < top + 40; ++y) {
    for (int x = left; x < left + 40; ++x) {
      std::uint8_t& v = frame.At(x, y)[channel];
      v = static_cast<std::uint8_t>(v <= 255 - 32 ? v + 32 : v - 32);
    }
  }
  return frame;
}

// Every pixel taken from its neighbour dx, dy away; the edge repeats.
TFrame Shifted(const TFrame& frame, int dx, int dy) {
  TFrame shifted = frame;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const int sx = std::clamp(x - dx, 0, frame.width - 1);
      const int sy = std::clamp(y - dy, 0, frame.height - 1);
      const std::uint8_t* from = &frame.rgba[(static_cast<std::size_t>(sy) * frame.width + sx) * 4];
      std::copy(from, from + 4, shifted.At(x, y));
    }
  }
  return shifted;
}

// Whether `changed` passes as the committed `frame` under either of its tolerances, with
// SSSE3 or without (compared in memory: what MatchesReference decides, without pictures).
::testing::AssertionResult Passes(const ReferenceFrame& reference, const TFrame& changed,
                                  const TFrame& frame) {
  const testsupport::ImageDifference d = testsupport::CompareRGBA(changed.rgba, frame.rgba);
  const bool within = testsupport::IsWithin(d, reference.tolerance) ||
                      testsupport::IsWithin(d, reference.withoutSSSE3);
  return (within ? ::testing::AssertionSuccess() : ::testing::AssertionFailure())
         << "max " << d.maxDifference << ", " << d.differingPixels << " pixels differ, mean "
         << d.meanDifference;
}

// Failures write their pictures into the working folder: a scratch one, so that they never
// stand in for those of a real reference test.
class ReferenceTolerances : public ::testing::Test {
 protected:
  ReferenceTolerances()
      : scratch_(fs::temp_directory_path() / ("pelmit-tolerances-" + std::to_string(getpid()))),
        previous_(fs::current_path()) {
    fs::remove_all(scratch_);
    fs::create_directories(scratch_);
    fs::current_path(scratch_);
  }
  ~ReferenceTolerances() override {
    fs::current_path(previous_);
    fs::remove_all(scratch_);
  }

  static ::testing::AssertionResult Matches(const ReferenceFrame& reference, const TFrame& frame) {
    return testsupport::MatchesReference(frame.rgba, frame.width, frame.height,
                                         testsupport::ShowReferencePath(reference.file),
                                         reference.tolerance);
  }

  fs::path scratch_;
  fs::path previous_;
};

TEST_F(ReferenceTolerances, TheCommittedFramesPass) {
  for (const ReferenceFrame& reference : kShowReferenceFrames) {
    EXPECT_TRUE(Matches(reference, Committed(reference))) << reference.file;
  }
}

TEST(ReferenceTolerance, ABoxOneChannelOff32LevelsFails) {
  for (const ReferenceFrame& reference : kShowReferenceFrames) {
    const TFrame frame = Committed(reference);
    const struct {
      int left, top;
    } places[] = {{0, 0},
                  {frame.width / 2 - 20, frame.height / 2 - 20},
                  {frame.width - 40, frame.height - 40}};
    for (const auto& place : places) {
      for (int channel = 0; channel < 3; ++channel) {
        SCOPED_TRACE(std::string(reference.file) + ", box at " + std::to_string(place.left) + "," +
                     std::to_string(place.top) + ", channel " + std::to_string(channel));
        EXPECT_FALSE(Passes(reference, WithBox(frame, place.left, place.top, channel), frame));
      }
    }
  }
}

TEST(ReferenceTolerance, AOnePixelShiftFails) {
  for (const ReferenceFrame& reference : kShowReferenceFrames) {
    const TFrame frame = Committed(reference);
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      SCOPED_TRACE(std::string(reference.file) + " shifted by " + std::to_string(dx) + "," +
                   std::to_string(dy));
      EXPECT_FALSE(Passes(reference, Shifted(frame, dx, dy), frame));
    }
  }
}

// The message names both pictures, and they hold the frame as drawn and where it differs.
TEST_F(ReferenceTolerances, AFailureWritesTheFrameAndADifferenceImage) {
  const ReferenceFrame& reference = kShowReferenceFrames[0];
  const TFrame frame = WithBox(Committed(reference), 100, 200, 1);
  const ::testing::AssertionResult result = Matches(reference, frame);
  ASSERT_FALSE(result);
  const fs::path actual = scratch_ / "tick020.actual.png";
  const fs::path difference = scratch_ / "tick020.difference.png";
  const std::string message = result.message();
  EXPECT_NE(message.find(actual.string()), std::string::npos) << message;
  EXPECT_NE(message.find(difference.string()), std::string::npos) << message;
  EXPECT_NE(message.find("1600 pixels differ"), std::string::npos) << message;

  TFrame written;
  written.rgba = platform::ReadPNG(actual.string(), written.width, written.height);
  EXPECT_EQ(written.rgba, frame.rgba);
  TFrame marked;
  marked.rgba = platform::ReadPNG(difference.string(), marked.width, marked.height);
  ASSERT_EQ(marked.rgba.size(), frame.rgba.size());
  // Inside the box: off by 32 levels, towards yellow; outside: black.
  EXPECT_EQ(marked.At(120, 220)[0], 255);
  EXPECT_EQ(marked.At(120, 220)[1], 31 * 8);
  EXPECT_EQ(marked.At(99, 220)[0], 0);
  EXPECT_EQ(marked.At(140, 220)[0], 0);
}

}  // namespace
