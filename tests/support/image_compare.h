#pragma once
// Rendering is tested as images: a frame is compared with a committed PNG within a stated
// tolerance, the largest and the mean difference per channel.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>
#include <vector>

namespace testsupport {

struct ImageDifference {
  int maxDifference = 0;      // largest |a - b| over every channel of every pixel
  double meanDifference = 0;  // mean |a - b| over every channel of every pixel
  bool sizeMismatch = false;
};

ImageDifference CompareRGBA(const std::vector<std::uint8_t>& a,
                            const std::vector<std::uint8_t>& b);

// Compares `actual` (RGBA, top row first) with the PNG at `referencePath`. When the
// environment variable INTRO_UPDATE_REFERENCES is set, writes `actual` there instead.
// On a mismatch the actual frame is written next to the build as <name>.actual.png.
::testing::AssertionResult MatchesReference(const std::vector<std::uint8_t>& actual, int width,
                                            int height, const std::string& referencePath,
                                            int maxTolerance, double meanTolerance);

}  // namespace testsupport
