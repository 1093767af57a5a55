#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/offscreen_context.h"
#include "support/image_compare.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int RunPelmit(const std::string& arguments) {
  // The whole program under the sanitizers: the GL driver's own allocations at exit are not
  // ours to report, so leak checking stays with the unit tests.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(PELMIT_BINARY) +
                              " " + arguments + " 2>/dev/null";
  return std::system(command.c_str());
}

// The opening, five seconds in: the picture's place, and the same pixels for the same seed.
TEST(Capture, TheSameSeedGivesTheSamePixels) {
  const fs::path dir = fs::temp_directory_path() / ("pelmit-capture-" + std::to_string(getpid()));
  fs::remove_all(dir);
  ASSERT_EQ(RunPelmit("--seed 7 --capture " + (dir / "a").string() + " --at 5"), 0);
  ASSERT_EQ(RunPelmit("--seed 7 --capture " + (dir / "b").string() + " --at 5"), 0);
  const std::string first = ReadBytes(dir / "a" / "tick005.png");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, ReadBytes(dir / "b" / "tick005.png"));

  int w = 0, h = 0;
  const auto pixels = platform::ReadPNG((dir / "a" / "tick005.png").string(), w, h);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
  fs::remove_all(dir);
}

// Two moments of the show against frames checked by eye when they were committed: the
// opening picture with "presents", and the burning title word over its first caption. The
// blur feeds back over a thousand frames, so a driver on another processor may move an edge
// by a pixel; a missing or misplaced element (the caption alone is a mean of ~0.8) is not.
TEST(Capture, TheShowMatchesItsReferenceFrames) {
  const fs::path dir = fs::temp_directory_path() / ("pelmit-show-" + std::to_string(getpid()));
  fs::remove_all(dir);
  ASSERT_EQ(RunPelmit("--seed 7 --capture " + dir.string() + " --at 20,52"), 0);
  for (const char* frame : {"tick020.png", "tick052.png"}) {
    int w = 0, h = 0;
    const auto pixels = platform::ReadPNG((dir / frame).string(), w, h);
    EXPECT_TRUE(testsupport::MatchesReference(
        pixels, w, h, std::string(INTRO_SOURCE_DIR "/tests/app/references/") + frame, 32, 0.25))
        << frame;
  }
  fs::remove_all(dir);
}

TEST(Capture, BadArgumentsEndWithUsage) {
  EXPECT_NE(RunPelmit("--capture"), 0);
  EXPECT_NE(RunPelmit("--no-such-option"), 0);
  EXPECT_EQ(RunPelmit("--help >/dev/null"), 0);
}

}  // namespace
