#pragma once
// Rendering is tested as images: a frame is compared with a committed PNG within a stated
// tolerance. Colour channels alone are compared: the frames' alpha is the framebuffer's, 255
// everywhere, and counting it would only thin out the mean.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

struct ImageDifference {
  int maxDifference = 0;      // largest |a - b| over the colour channels of every pixel
  double meanDifference = 0;  // mean |a - b| over the colour channels of every pixel
  long differingPixels = 0;   // pixels whose colour differs at all
  bool sizeMismatch = false;
};

// How far a frame may be from its reference: no colour channel further than maxDifference,
// at most differingPixels pixels different at all, and a mean over the colour channels of at
// most meanDifference. {} is exact.
struct ImageTolerance {
  int maxDifference = 0;
  long differingPixels = 0;
  double meanDifference = 0;
};

ImageDifference CompareRGBA(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);
bool IsWithin(const ImageDifference& difference, const ImageTolerance& tolerance);

// Per pixel: black where the colours agree, else red brightening to yellow with the largest
// channel difference (a difference of 1 is already a clear red).
std::vector<std::uint8_t> DifferenceImage(const std::vector<std::uint8_t>& actual,
                                          const std::vector<std::uint8_t>& expected);

// Compares `actual` (RGBA, top row first) with the PNG at `referencePath`. When the
// environment variable INTRO_UPDATE_REFERENCES is set, writes `actual` there instead. On a
// mismatch the actual frame and the difference image are written in the working folder (the
// test's folder of the build) as <name>.actual.png and <name>.difference.png, and the message
// gives their paths.
::testing::AssertionResult MatchesReference(const std::vector<std::uint8_t>& actual, int width,
                                            int height, const std::string& referencePath,
                                            const ImageTolerance& tolerance);
// Within a largest and a mean difference, however many pixels differ.
::testing::AssertionResult MatchesReference(const std::vector<std::uint8_t>& actual, int width,
                                            int height, const std::string& referencePath,
                                            int maxTolerance, double meanTolerance);

}  // namespace testsupport
