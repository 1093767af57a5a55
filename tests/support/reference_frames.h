#pragma once
// The show of seed 7 captured by the built program and held against the committed reference
// frames. Include only in test targets that define PELMIT_BINARY.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/png_codec.h"
#include "support/image_compare.h"
#include "support/reference_tolerances.h"
#include "support/whole_program.h"

namespace testsupport {

// Captures `frames` (tickNNN.png names) at `ticks` into a fresh temporary folder named after
// `folder`, and expects each within its reference's tolerance.
inline void ExpectShowMatchesReferences(const std::string& folder, const std::string& ticks,
                                        std::initializer_list<const char*> frames) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / (folder + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  ASSERT_EQ(RunPelmit("--seed 7 --capture " + dir.string() + " --at " + ticks), 0);
  for (const char* frame : frames) {
    int w = 0, h = 0;
    const auto pixels = platform::ReadPNG((dir / frame).string(), w, h);
    EXPECT_TRUE(
        MatchesReference(pixels, w, h, ShowReferencePath(frame), ShowReferenceTolerance(frame)))
        << frame;
  }
  fs::remove_all(dir);
}

}  // namespace testsupport
