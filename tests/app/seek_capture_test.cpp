// Runs that start part-way, as the whole program makes them: the frames they capture are the
// show's own, and random mode can be reached and captured the same way every time.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/png_codec.h"
#include "support/image_compare.h"
#include "support/reference_tolerances.h"
#include "support/whole_program.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadBytes;
using testsupport::RunPelmit;

fs::path Scratch(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  return dir;
}

// The committed frames of the run from the start, reached by starting five ticks before (the
// presents caption over the fading-in picture) and at the tick itself (the burning title
// word, whose blur has fed back for twelve seconds there), within the references' tolerances;
// 170 is a tick whose frame is named with three digits.
TEST(StartPartWay, GivesTheFramesOfARunFromTheStart) {
  struct Case {
    int from;
    int at;
  };
  const fs::path dir = Scratch("pelmit-from");
  for (const Case& c : {Case{15, 20}, Case{52, 52}, Case{165, 170}}) {
    SCOPED_TRACE("--from " + std::to_string(c.from) + " --at " + std::to_string(c.at));
    const fs::path out = dir / std::to_string(c.from);
    ASSERT_EQ(RunPelmit("--seed 7 --from " + std::to_string(c.from) + " --capture " +
                        out.string() + " --at " + std::to_string(c.at)),
              0);
    const std::string frame = testsupport::CaptureName(c.at);
    int w = 0, h = 0;
    const auto pixels = platform::ReadPNG((out / frame).string(), w, h);
    EXPECT_TRUE(testsupport::MatchesReference(pixels, w, h, testsupport::ShowReferencePath(frame),
                                              testsupport::ShowReferenceTolerance(frame)));
  }
  fs::remove_all(dir);
}

// Space pressed at a tick after the show's end: the frames after it are random mode's (the
// closing torus is gone, the sprite fountains and the title's blur fill the screen), and the
// same seed gives the same pixels.
TEST(StartPartWay, RandomModeIsCapturedTheSameWayEveryTime) {
  const fs::path dir = Scratch("pelmit-random");
  const std::string common = "--seed 7 --from 288 --capture ";
  ASSERT_EQ(RunPelmit(common + (dir / "a").string() + " --random-at 289 --at 292"), 0);
  ASSERT_EQ(RunPelmit(common + (dir / "b").string() + " --random-at 289 --at 292"), 0);
  ASSERT_EQ(RunPelmit(common + (dir / "closing").string() + " --at 292"), 0);
  const std::string random = ReadBytes(dir / "a" / "tick292.png");
  ASSERT_FALSE(random.empty());
  EXPECT_EQ(random, ReadBytes(dir / "b" / "tick292.png"));

  int w = 0, h = 0;
  const auto randomPixels = platform::ReadPNG((dir / "a" / "tick292.png").string(), w, h);
  const auto closingPixels = platform::ReadPNG((dir / "closing" / "tick292.png").string(), w, h);
  const testsupport::ImageDifference d = testsupport::CompareRGBA(randomPixels, closingPixels);
  EXPECT_GT(d.meanDifference, 10.0) << "random mode should not look like the closing";
  fs::remove_all(dir);
}

}  // namespace
