/*
 * Judges a rendered frame against a reference PNG and leaves files to look at when it fails.
 * MatchesReference reads the reference, rules out an unreadable file or other dimensions, then has
 * CompareRGBA gather the figures and IsWithin hold them to the tolerance. Only a frame that fails
 * there gets a difference image. With the update variable set, the frame becomes the reference and
 * nothing is compared.
 */
#include <gtest/gtest.h>

#include "support/image_compare.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "platform/png_codec.h"

namespace testsupport {

namespace {

constexpr std::size_t kColourChannels = 3;

int LargestChannelDifference(const std::uint8_t* a, const std::uint8_t* b) {
  int largest = 0;
  for (std::size_t c = 0; c < kColourChannels; ++c) {
    largest = std::max(largest, std::abs(int(a[c]) - int(b[c])));
  }
  return largest;
}

}  // namespace

// Two pixels, one of them off by 3, 0 and 1, give a maximum of 3, one differing pixel and a mean
// of 4 / 6.
ImageDifference CompareRGBA(const std::vector<std::uint8_t>& a,
                            const std::vector<std::uint8_t>& b) {
  ImageDifference d;
  // Two empty images count as a mismatch too, so a frame that was never filled cannot pass as
  // equal.
  if (a.size() != b.size() || a.empty() || a.size() % 4 != 0) {
    d.sizeMismatch = true;
    return d;
  }
  long long sum = 0;
  for (std::size_t i = 0; i < a.size(); i += 4) {
    int largest = 0;
    for (std::size_t c = 0; c < kColourChannels; ++c) {
      const int diff = std::abs(int(a[i + c]) - int(b[i + c]));
      sum += diff;
      largest = std::max(largest, diff);
    }
    d.maxDifference = std::max(d.maxDifference, largest);
    if (largest > 0) ++d.differingPixels;
  }
  d.meanDifference = static_cast<double>(sum) / static_cast<double>(a.size() / 4 * kColourChannels);
  return d;
}

// The limits are inclusive. The mismatch flag is tested as well because the figures are still zero
// then and would fit any tolerance.
bool IsWithin(const ImageDifference& difference, const ImageTolerance& tolerance) {
  return !difference.sizeMismatch && difference.maxDifference <= tolerance.maxDifference &&
         difference.differingPixels <= tolerance.differingPixels &&
         difference.meanDifference <= tolerance.meanDifference;
}

// The result has the size of actual; pixels that expected does not reach stay zero, alpha
// included.
std::vector<std::uint8_t> DifferenceImage(const std::vector<std::uint8_t>& actual,
                                          const std::vector<std::uint8_t>& expected) {
  std::vector<std::uint8_t> image(actual.size(), 0);
  // Adding 3 to i, rather than taking 3 from the unsigned size, keeps an empty image from wrapping
  // the bound.
  for (std::size_t i = 0; i + 3 < image.size() && i + 3 < expected.size(); i += 4) {
    const int largest = LargestChannelDifference(&actual[i], &expected[i]);
    if (largest > 0) {
      image[i] = 255;
      // Green is 0 for a difference of 1, 8 for 2, and stays at 255 from 33 on.
      image[i + 1] = static_cast<std::uint8_t>(std::min(255, (largest - 1) * 8));
    }
    image[i + 3] = 255;
  }
  return image;
}

::testing::AssertionResult MatchesReference(const std::vector<std::uint8_t>& actual, int width,
                                            int height, const std::string& referencePath,
                                            const ImageTolerance& tolerance) {
  // Comes before the read, so a reference that does not exist yet can be created. The variable's
  // presence is enough, whatever its value.
  if (std::getenv("INTRO_UPDATE_REFERENCES")) {
    platform::WritePNG(referencePath, width, height, actual);
    return ::testing::AssertionSuccess() << "reference written: " << referencePath;
  }
  namespace fs = std::filesystem;
  int w = 0, h = 0;
  const std::vector<std::uint8_t> expected = platform::ReadPNG(referencePath, w, h);
  // Only the file name is kept: a/b/tick020.png leads to tick020.actual.png in the working folder.
  const std::string stem = fs::path(referencePath).stem().string();
  const std::string actualPath = fs::absolute(stem + ".actual.png").string();
  if (expected.empty()) {
    platform::WritePNG(actualPath, width, height, actual);
    return ::testing::AssertionFailure() << "cannot read reference " << referencePath
                                         << " (actual frame written to " << actualPath << ")";
  }
  // CompareRGBA sees byte counts alone, and a 2x8 and a 4x4 image both hold 64 bytes, so the shape
  // has to be checked here.
  if (w != width || h != height) {
    platform::WritePNG(actualPath, width, height, actual);
    return ::testing::AssertionFailure()
           << "reference " << referencePath << " is " << w << "x" << h << ", frame is " << width
           << "x" << height << " (actual frame written to " << actualPath << ")";
  }
  const ImageDifference d = CompareRGBA(actual, expected);
  if (!IsWithin(d, tolerance)) {
    const std::string differencePath = fs::absolute(stem + ".difference.png").string();
    platform::WritePNG(actualPath, width, height, actual);
    platform::WritePNG(differencePath, width, height, DifferenceImage(actual, expected));
    return ::testing::AssertionFailure()
           << "frame differs from " << referencePath << ": max " << d.maxDifference
           << " (tolerance " << tolerance.maxDifference << "), " << d.differingPixels
           << " pixels differ (tolerance " << tolerance.differingPixels << "), mean "
           << d.meanDifference << " (tolerance " << tolerance.meanDifference
           << "); actual frame written to " << actualPath << ", difference image to "
           << differencePath;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult MatchesReference(const std::vector<std::uint8_t>& actual, int width,
                                            int height, const std::string& referencePath,
                                            int maxTolerance, double meanTolerance) {
  // The largest long as pixel limit leaves the maximum and the mean to decide.
  return MatchesReference(
      actual, width, height, referencePath,
      ImageTolerance{maxTolerance, std::numeric_limits<long>::max(), meanTolerance});
}

}  // namespace testsupport
