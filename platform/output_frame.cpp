/*
 * Fits the design's shape into an output or an available area and blacks out what is left over.
 * FitOutputFrame does the arithmetic; FitInside reuses it with the wanted size as the design and
 * keeps just the resulting size, while ClearBars takes a finished frame and paints around it
 * through GL. CheckRenderableSize stands apart, comparing a size with limits the caller supplies.
 */
#include "platform/output_frame.h"

#include <algorithm>
#include <cmath>

#include "platform/assert.h"
#include "platform/gl.h"

namespace platform {

TOutputFrame FitOutputFrame(int outputWidth, int outputHeight, int designWidth,
                            int designHeight) {
  INTRO_ASSERT(designWidth > 0 && designHeight > 0, "FitOutputFrame: the design has no size");
  TOutputFrame frame;
  if (outputWidth <= 0 || outputHeight <= 0) return frame;  // a minimised window
  // Cross-multiplying compares the two aspect ratios without division or rounding, in long long
  // because the products can pass the int range. 1920 x 1080 for a 1024 x 768 design gives 1474560
  // > 1105920, so height 1080, width 1440, scale 1.40625 and x 240.
  const long long wide = static_cast<long long>(outputWidth) * designHeight;
  const long long tall = static_cast<long long>(outputHeight) * designWidth;
  if (wide > tall) {
    // Wider than the design: full height, bars left and right.
    frame.height = outputHeight;
    frame.width = static_cast<int>(std::lround(static_cast<double>(outputHeight) * designWidth /
                                               designHeight));
    frame.scale = static_cast<float>(outputHeight) / static_cast<float>(designHeight);
  } else {
    frame.width = outputWidth;
    frame.height = static_cast<int>(std::lround(static_cast<double>(outputWidth) * designHeight /
                                                designWidth));
    frame.scale = static_cast<float>(outputWidth) / static_cast<float>(designWidth);
  }
  // Rounding can reach 0 for extreme shapes: a 1000 x 1 design in 100 x 100 gives height 0.1,
  // raised here from 0 to 1.
  frame.width = std::clamp(frame.width, 1, outputWidth);
  frame.height = std::clamp(frame.height, 1, outputHeight);
  frame.x = (outputWidth - frame.width) / 2;
  frame.y = (outputHeight - frame.height) / 2;
  return frame;
}

void ClearBars(const TOutputFrame& frame, int outputWidth, int outputHeight) {
  const TOutputFrame& f = frame;
  if (f.width == outputWidth && f.height == outputHeight) return;
  glClearColor(0, 0, 0, 1);
  // glClear ignores the viewport but obeys the scissor box, so the test is on just for the bars;
  // left on, it would crop later clears and draws.
  glEnable(GL_SCISSOR_TEST);
  const auto bar = [](int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    glScissor(x, y, w, h);
    glClear(GL_COLOR_BUFFER_BIT);
  };
  bar(0, 0, f.x, outputHeight);
  bar(f.x + f.width, 0, outputWidth - f.x - f.width, outputHeight);
  bar(0, 0, outputWidth, f.y);
  bar(0, f.y + f.height, outputWidth, outputHeight - f.y - f.height);
  glDisable(GL_SCISSOR_TEST);
}

TPixelSize FitInside(TPixelSize wanted, TPixelSize available) {
  if (wanted.width <= available.width && wanted.height <= available.height) return wanted;
  if (available.width <= 0 || available.height <= 0) return wanted;  // nothing known to fit
  const TOutputFrame fitted =
      FitOutputFrame(available.width, available.height, wanted.width, wanted.height);
  return {fitted.width, fitted.height};
}

std::string CheckRenderableSize(int width, int height, const TGLSizeLimits& limits) {
  // A dimension has to pass both limits, so the smaller one counts.
  const int maxWidth = std::min(limits.maxViewportWidth, limits.maxTextureSize);
  const int maxHeight = std::min(limits.maxViewportHeight, limits.maxTextureSize);
  if (width <= maxWidth && height <= maxHeight) return {};
  return "cannot render " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels: this OpenGL renders at most " + std::to_string(maxWidth) + " x " +
         std::to_string(maxHeight) + " (largest viewport " +
         std::to_string(limits.maxViewportWidth) + " x " +
         std::to_string(limits.maxViewportHeight) + ", largest texture " +
         std::to_string(limits.maxTextureSize) + ")";
}

}  // namespace platform
