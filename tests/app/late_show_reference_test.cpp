#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/png_codec.h"
#include "support/reference_frames.h"
#include "support/whole_program.h"

namespace {

namespace fs = std::filesystem;

// The heaviest stretch of the show, where cutting drawing work is most tempting: the
// amok fountain under the yellow climax's trail, and the title word turned red under a
// caption with the fountain's sprites around it. Each is held as tight as the rasteriser
// allows on any processor (support/reference_tolerances.h): a missing, doubled or
// mis-blended element, or one a level off over a patch, does not pass.
TEST(LateShow, TheClimaxMatchesItsReferenceFrames) {
  testsupport::ExpectShowMatchesReferences("pelmit-late", "170,190",
                                           {"tick170.png", "tick190.png"});
}

struct TColourDifference {
  int max = 0;
  double mean = 0.0;
};

// Over the colour channels only: the frame's alpha is no part of the picture.
TColourDifference CompareColour(const std::vector<std::uint8_t>& a,
                                const std::vector<std::uint8_t>& b) {
  TColourDifference d;
  long long sum = 0, count = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (i % 4 == 3) continue;
    const int diff = std::abs(int(a[i]) - int(b[i]));
    d.max = std::max(d.max, diff);
    sum += diff;
    ++count;
  }
  d.mean = count ? static_cast<double>(sum) / static_cast<double>(count) : 0.0;
  return d;
}

std::vector<std::uint8_t> Frame(const fs::path& path) {
  int w = 0, h = 0;
  auto pixels = platform::ReadPNG(path.string(), w, h);
  EXPECT_EQ(w, 1024) << path;
  EXPECT_EQ(h, 768) << path;
  return pixels;
}

// Where the amok fountain and the spinning title's sprites go through the half-resolution
// additive pass, the frame stays within 8 levels in any channel and half a level in the
// mean of the frame drawn in full, and so do the committed references taken with the pass.
TEST(LateShow, TheHalfResolutionFountainsStayWithinBudgetOfTheFullOnes) {
  const fs::path dir = fs::temp_directory_path() / ("pelmit-budget-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const std::string ticks = " --at 165,170,175,190";
  ASSERT_EQ(testsupport::RunPelmit("--seed 7 --capture " + (dir / "reduced").string() + ticks), 0);
  ASSERT_EQ(testsupport::RunPelmit("--seed 7 --particles full --capture " +
                                   (dir / "full").string() + ticks),
            0);
  for (const char* frame : {"tick165.png", "tick170.png", "tick175.png", "tick190.png"}) {
    const auto full = Frame(dir / "full" / frame);
    const TColourDifference d = CompareColour(Frame(dir / "reduced" / frame), full);
    EXPECT_GT(d.max, 0) << frame << ": the pass must be taken here for the budget to mean anything";
    EXPECT_LE(d.max, 8) << frame;
    EXPECT_LE(d.mean, 0.5) << frame;
    const fs::path reference = fs::path(INTRO_SOURCE_DIR "/tests/app/references") / frame;
    // The references were taken where the rasteriser has SSSE3; without it every frame drifts
    // by more than the budget (see reference_tolerances.h), the pass or not.
    if (!fs::exists(reference) || !testsupport::RasteriserHasSSSE3()) continue;
    const TColourDifference r = CompareColour(Frame(reference), full);
    EXPECT_LE(r.max, 8) << "reference " << frame;
    EXPECT_LE(r.mean, 0.5) << "reference " << frame;
  }
  fs::remove_all(dir);
}

}  // namespace
