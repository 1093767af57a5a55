#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/png_codec.h"
#include "support/image_compare.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The example three seconds in, against a frame checked by eye when it was committed: the
// word turned a little towards the viewer, its fire above it and the fountain of lights
// rising from below. The same seed and ticks give the same pixels; the tolerance leaves room
// for a driver on another processor to round an edge differently, not for a missing piece.
TEST(BurningWordExample, DrawsItsSceneAndSaysNothing) {
  const fs::path dir = fs::temp_directory_path() / ("pelmit-example-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path frame = dir / "frame.png";
  const fs::path errors = dir / "stderr.txt";
  // The whole program under the sanitizers: the GL driver's own allocations at exit are not
  // ours to report.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(BURNING_WORD_BINARY) +
                              " --capture " + frame.string() + " 2>" + errors.string();
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(errors);
  EXPECT_EQ(ReadText(errors), "");

  int w = 0, h = 0;
  const auto pixels = platform::ReadPNG(frame.string(), w, h);
  EXPECT_TRUE(testsupport::MatchesReference(
      pixels, w, h, INTRO_SOURCE_DIR "/tests/install/references/burning_word.png", 32, 0.25));
  fs::remove_all(dir);
}

TEST(BurningWordExample, RefusesArgumentsItDoesNotKnow) {
  for (const char* arguments : {"--capture", "--no-such-option", "a.mod b.mod"}) {
    const std::string command =
        std::string(BURNING_WORD_BINARY) + " " + arguments + " 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0) << arguments;
  }
}

}  // namespace
