// The Windows program's captures under Wine held against the reference frames, at the Linux
// build's tolerances (Wine draws with the host's software rasteriser, so the same ones
// apply). Each frame's difference is printed as well.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "platform/png_codec.h"
#include "support/image_compare.h"
#include "support/reference_tolerances.h"

namespace {

namespace fs = std::filesystem;

std::string ReadLine(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// Captures the show of seed 7 at `ticks` with pelmit.exe under Wine (the caller runs inside
// xvfb-run) and expects each frame within its reference's tolerance.
void ExpectWineCaptureMatches(const std::string& name, const std::string& ticks,
                              std::initializer_list<int> frames) {
  const fs::path build = WINDOWS_BUILD;
  const std::string status = ReadLine(build / "wine-status");
  if (status != "ok") GTEST_SKIP() << (status.empty() ? "wine_prepare.sh has not run" : status);

  const fs::path dir = fs::temp_directory_path() / ("pelmit-wine-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Wine's drive Z: is the root of the host's file system.
  const std::string command =
      ". " INTRO_SOURCE_DIR "/tests/windows/wine_env.sh " + build.string() + " frames-" + name +
      " && \"$wine\" \"$exe\" --seed 7 --capture Z:" + dir.string() + " --at " + ticks + " >" +
      (dir / "log").string() + " 2>&1; status=$?; wine_done; exit $status";
  const int status_code = std::system(("bash -c '" + command + "'").c_str());
  ASSERT_EQ(status_code, 0) << "pelmit.exe failed; its output is in " << dir / "log";
  for (int tick : frames) {
    char frame[32];
    std::snprintf(frame, sizeof(frame), "tick%03d.png", tick);
    int w = 0, h = 0;
    const auto pixels = platform::ReadPNG((dir / frame).string(), w, h);
    const std::string reference = testsupport::ShowReferencePath(frame);
    int rw = 0, rh = 0;
    const testsupport::ImageDifference d =
        testsupport::CompareRGBA(pixels, platform::ReadPNG(reference, rw, rh));
    std::printf("%s: %ld of %d pixels differ from the reference (max %d, mean %.6f)\n", frame,
                d.differingPixels, w * h, d.maxDifference, d.meanDifference);
    EXPECT_TRUE(testsupport::MatchesReference(pixels, w, h, reference,
                                              testsupport::ShowReferenceTolerance(frame)))
        << frame;
  }
  fs::remove_all(dir);
}

TEST(WineFrames, OpeningMatchesTheReferenceFrames) {
  ExpectWineCaptureMatches("opening", "20,52", {20, 52});
}

TEST(WineFrames, ClimaxMatchesTheReferenceFrames) {
  ExpectWineCaptureMatches("climax", "170,190", {170, 190});
}

}  // namespace
