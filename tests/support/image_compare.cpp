/*
 * Decides whether a rendered frame is close enough to a stored PNG. MatchesReference either
 * records the frame as the new reference or reads the existing one, checks its dimensions and
 * hands both byte arrays to CompareRGBA, which reduces them to a largest and a mean difference.
 * The result carries those numbers in its text, so a failing test can print them.
 */
#include <gtest/gtest.h>

#include "support/image_compare.h"

#include <cstdlib>
#include <filesystem>

#include "platform/offscreen_context.h"

namespace testsupport {

ImageDifference CompareRGBA(const std::vector<std::uint8_t>& a,
                            const std::vector<std::uint8_t>& b) {
  ImageDifference d;
  // Turning empty input away here also keeps the mean below from dividing by zero.
  if (a.size() != b.size() || a.empty()) {
    d.sizeMismatch = true;
    return d;
  }
  // A 3840 x 2160 frame can sum to 33,177,600 x 255, about 8.5 billion, too much for 32 bits.
  long long sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const int diff = std::abs(int(a[i]) - int(b[i]));
    sum += diff;
    if (diff > d.maxDifference) d.maxDifference = diff;
  }
  d.meanDifference = static_cast<double>(sum) / static_cast<double>(a.size());
  return d;
}

::testing::AssertionResult MatchesReference(const std::vector<std::uint8_t>& actual, int width,
                                            int height, const std::string& referencePath,
                                            int maxTolerance, double meanTolerance) {
  // Tested before the read, so that a reference which does not exist yet can be created.
  if (std::getenv("INTRO_UPDATE_REFERENCES")) {
    platform::WritePNG(referencePath, width, height, actual);
    return ::testing::AssertionSuccess() << "reference written: " << referencePath;
  }
  int w = 0, h = 0;
  const std::vector<std::uint8_t> expected = platform::ReadPNG(referencePath, w, h);
  const std::string actualPath =
      std::filesystem::path(referencePath).stem().string() + ".actual.png";
  if (expected.empty()) {
    platform::WritePNG(actualPath, width, height, actual);
    return ::testing::AssertionFailure() << "cannot read reference " << referencePath
                                         << " (actual frame written to " << actualPath << ")";
  }
  // Byte counts alone would not tell a 2 x 8 image from a 4 x 4 one.
  if (w != width || h != height) {
    return ::testing::AssertionFailure() << "reference " << referencePath << " is " << w << "x"
                                         << h << ", frame is " << width << "x" << height;
  }
  const ImageDifference d = CompareRGBA(actual, expected);
  // Both limits are inclusive and either can fail the frame: with 8 and 0.2, one channel off by 9
  // is enough.
  if (d.maxDifference > maxTolerance || d.meanDifference > meanTolerance) {
    platform::WritePNG(actualPath, width, height, actual);
    return ::testing::AssertionFailure()
           << "frame differs from " << referencePath << ": max " << d.maxDifference
           << " (tolerance " << maxTolerance << "), mean " << d.meanDifference << " (tolerance "
           << meanTolerance << "); actual frame written to " << actualPath;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
