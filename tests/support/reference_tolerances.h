#pragma once
// The show's committed reference frames (tests/app/references) and how far a capture of each
// may be from it. The software rasteriser generates its code for the processor it runs on
// and splits the frame between its threads, so each frame is held as tight as captures of
// the Release and the sanitized builds are alike across vector widths of 128 and 256 bits,
// 0 to 2 rasteriser threads and the processor features it uses, not on one machine alone.
//
// Measured (GALLIUM_OVERRIDE_CPU_CAPS, LP_NATIVE_VECTOR_WIDTH, LP_NUM_THREADS): with AVX2,
// with or without AVX-512, the frames are the same at every width and thread count; with
// SSSE3 and no AVX, up to 108 pixels differ by one level (39 at tick 170). Processors between
// those were not all measured, so each frame allows a margin over that: two levels on at most
// 500 pixels, far below a box of 40 x 40 pixels 32 levels off or a frame one pixel shifted,
// which both fail. Without SSSE3 (the first x86-64
// processors) the rasteriser's code rounds some of its steps another way, the blur's feedback
// carries that through every frame, and most pixels move by up to 25 levels: there only a
// coarse match is asked for.

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "support/image_compare.h"

namespace testsupport {

struct ReferenceFrame {
  const char* file;  // in tests/app/references
  ImageTolerance tolerance;
  ImageTolerance withoutSSSE3;
};

inline constexpr long kEveryPixel = 1024 * 768;
inline constexpr ImageTolerance kWithSSSE3 = {2, 500, 0.001};

inline constexpr ReferenceFrame kShowReferenceFrames[] = {
    {"tick020.png", kWithSSSE3, {7, kEveryPixel, 0.12}},
    {"tick052.png", kWithSSSE3, {22, kEveryPixel, 3.3}},
    {"tick170.png", kWithSSSE3, {30, kEveryPixel, 3.6}},
    {"tick190.png", kWithSSSE3, {30, kEveryPixel, 2.7}},
};

// Whether the rasteriser has SSSE3 to work with: the processor's, unless cut down for a
// test of an older one.
inline bool RasteriserHasSSSE3() {
  if (const char* caps = std::getenv("GALLIUM_OVERRIDE_CPU_CAPS")) {
    for (const char* older : {"nosse", "sse", "sse2", "sse3"}) {
      if (std::strcmp(caps, older) == 0) return false;
    }
  }
  return __builtin_cpu_supports("ssse3");
}

inline std::string ShowReferencePath(std::string_view file) {
  return std::string(INTRO_SOURCE_DIR "/tests/app/references/") + std::string(file);
}

// The tolerance of a committed frame on this processor; a frame with none is a test's
// mistake.
inline ImageTolerance ShowReferenceTolerance(std::string_view file) {
  for (const ReferenceFrame& frame : kShowReferenceFrames) {
    if (file == frame.file) return RasteriserHasSSSE3() ? frame.tolerance : frame.withoutSSSE3;
  }
  ADD_FAILURE() << "no reference frame " << file;
  return {};
}

}  // namespace testsupport
