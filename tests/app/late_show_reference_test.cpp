#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/offscreen_context.h"
#include "support/image_compare.h"
#include "support/whole_program.h"

namespace {

namespace fs = std::filesystem;

// The heaviest stretch of the show, where cutting drawing work is most tempting: the
// amok fountain under the yellow climax's trail, and the title word turned red under a
// caption with the fountain's sprites around it. The same tolerances as the opening's
// references: the blur feeds back over thousands of frames, so an edge may move by a
// pixel on another processor; a missing, doubled or mis-blended element does not pass.
TEST(LateShow, TheClimaxMatchesItsReferenceFrames) {
  const fs::path dir = fs::temp_directory_path() / ("pelmit-late-" + std::to_string(getpid()));
  fs::remove_all(dir);
  ASSERT_EQ(testsupport::RunPelmit("--seed 7 --capture " + dir.string() + " --at 170,190"), 0);
  for (const char* frame : {"tick170.png", "tick190.png"}) {
    int w = 0, h = 0;
    const auto pixels = platform::ReadPNG((dir / frame).string(), w, h);
    EXPECT_TRUE(testsupport::MatchesReference(
        pixels, w, h, std::string(INTRO_SOURCE_DIR "/tests/app/references/") + frame, 32, 0.25))
        << frame;
  }
  fs::remove_all(dir);
}

}  // namespace
