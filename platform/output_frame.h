#pragma once
// Where the show goes on an output of any size. The show is composed for one size (its
// design size, 1024 x 768); on an output of another size it fills the largest centred
// rectangle of the same shape, drawn natively at that rectangle's size, with black bars in
// the rest. Pixel sizes and positions given in design pixels are multiplied by the frame's
// scale on their way to the output.

#include <string>

namespace platform {

struct TOutputFrame {
  int x = 0;  // the frame's lower-left corner in the output, GL style (y counts up)
  int y = 0;
  int width = 0;
  int height = 0;
  float scale = 1.0f;  // output pixels per design pixel
  bool operator==(const TOutputFrame&) const = default;
};

// The largest rectangle of the design's shape centred in an output of outputWidth x
// outputHeight; exactly the output (scale 1) when the two sizes are the same.
TOutputFrame FitOutputFrame(int outputWidth, int outputHeight, int designWidth,
                            int designHeight);
// Clears the current framebuffer outside the frame to black: the scene's clear covers the
// whole output in its background colour, whatever that colour is.
void ClearBars(const TOutputFrame& frame, int outputWidth, int outputHeight);

// The largest size of the shape of width x height that fits into the available area; the
// size itself when it fits already.
struct TPixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const TPixelSize&) const = default;
};
TPixelSize FitInside(TPixelSize wanted, TPixelSize available);

// What the GL implementation can draw into and copy from.
struct TGLSizeLimits {
  int maxViewportWidth = 0;
  int maxViewportHeight = 0;
  int maxTextureSize = 0;
};
// Empty when an output of width x height can be rendered within the limits, else why not.
std::string CheckRenderableSize(int width, int height, const TGLSizeLimits& limits);

}  // namespace platform
