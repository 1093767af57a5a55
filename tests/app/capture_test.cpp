#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/png_codec.h"
#include "support/reference_frames.h"
#include "support/whole_program.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadBytes;
using testsupport::RunPelmit;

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
// opening picture with "presents", and the burning title word over its first caption, each
// within what the rasteriser's code for another processor moves (support/reference_tolerances.h).
TEST(Capture, TheShowMatchesItsReferenceFrames) {
  testsupport::ExpectShowMatchesReferences("pelmit-show", "20,52",
                                           {"tick020.png", "tick052.png"});
}

// At another size the frame is drawn there, with the show in its centred 4:3 frame between
// black bars (a wide picture) or above and below (a tall one).
TEST(Capture, AnotherSizeKeepsTheShowInItsFrameBetweenBlackBars) {
  const fs::path dir = fs::temp_directory_path() / ("pelmit-size-" + std::to_string(getpid()));
  const struct {
    const char* size;
    int width, height;
    int left, top, frameWidth, frameHeight;
  } cases[] = {
      {"1920x1080", 1920, 1080, 240, 0, 1440, 1080},
      {"640x600", 640, 600, 0, 60, 640, 480},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    fs::remove_all(dir);
    ASSERT_EQ(RunPelmit("--seed 7 --capture " + dir.string() + " --at 1 --size " + c.size), 0);
    int w = 0, h = 0;
    const auto pixels = platform::ReadPNG((dir / "tick001.png").string(), w, h);
    ASSERT_EQ(w, c.width);
    ASSERT_EQ(h, c.height);
    std::size_t litInside = 0, litOutside = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
        const bool lit = p[0] + p[1] + p[2] > 0;
        const bool inside = x >= c.left && x < c.left + c.frameWidth && y >= c.top &&
                            y < c.top + c.frameHeight;
        (inside ? litInside : litOutside) += lit ? 1 : 0;
      }
    }
    EXPECT_EQ(litOutside, 0u);
    EXPECT_GT(litInside, 100u) << "the opening picture is in the frame";
  }
  fs::remove_all(dir);
}

// With no display to open the program says so and ends, instead of running unseen.
TEST(Capture, NoDisplayIsAnErrorNotAnInvisibleRun) {
  for (const std::string display : {"-u DISPLAY", "DISPLAY=:7777"}) {
    SCOPED_TRACE(display);
    const std::string command = "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR " +
                                display +
                                " ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy timeout 60 " +
                                PELMIT_BINARY + " 2>&1";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, out)) text += chunk;
    const int status = pclose(out);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << text;
    EXPECT_NE(text.find("cannot open a display"), std::string::npos) << text;
    // Only our line: no Wayland client's complaint before it.
    EXPECT_EQ(text.find("XDG_RUNTIME_DIR"), std::string::npos) << text;
  }
}

TEST(Capture, BadArgumentsEndWithUsage) {
  EXPECT_NE(RunPelmit("--capture"), 0);
  EXPECT_NE(RunPelmit("--no-such-option"), 0);
  EXPECT_EQ(RunPelmit("--help >/dev/null"), 0);
}

}  // namespace
