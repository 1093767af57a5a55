#pragma once
// Screen space for HUD objects: whatever the camera does, one unit is one viewport pixel, y
// points up, and an object is placed by pixels from the viewport's top-left corner. Those
// pixels are the show's own: drawn larger than its own size, they grow with the output.

#include <optional>

#include <glm/vec2.hpp>

#include "platform/render_context.h"
#include "platform/types.h"

namespace text {

// The pixel frame: origin at the viewport's centre, one unit per pixel, y up, over the
// buffer's base projection (the identity outside picking).
platform::TMatrix HUDPixelFrame(const platform::TRenderContextInfo& rci);

// The frame of an object anchored at `position` (x pixels from the left edge, y pixels down
// from the top, z as clip depth), all scaled by the pixel factor (DPI and output scale),
// turned counter-clockwise by `rotation` degrees and, for text, scaled by `scale` (times the
// pixel factor) about the anchor.
platform::TMatrix HUDAnchorFrame(const platform::TRenderContextInfo& rci,
                                 const platform::TAffineVector& position, float rotation,
                                 std::optional<glm::vec2> scale);

// While alive: the model-view matrix is `frame`, the projection is the identity and the depth
// test is off. Everything is put back as it was when it goes.
class THUDScreenScope {
 public:
  explicit THUDScreenScope(const platform::TMatrix& frame);
  ~THUDScreenScope();
  THUDScreenScope(const THUDScreenScope&) = delete;
  THUDScreenScope& operator=(const THUDScreenScope&) = delete;
};

}  // namespace text
