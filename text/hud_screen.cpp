/*
 * Builds the matrices that place HUD objects by pixel and swaps them in around a draw. The whole
 * transform, base projection included, goes into the model-view matrix, which is why the scope
 * sets the projection to the identity.
 */
#include "text/hud_screen.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/gl.h"
#include "platform/scene_buffer.h"

namespace text {

using platform::TMatrix;

TMatrix HUDPixelFrame(const platform::TRenderContextInfo& rci) {
  const TMatrix base = rci.buffer ? rci.buffer->BaseProjectionMatrix() : TMatrix(1.0f);
  // In an 800-pixel viewport x = 400 becomes 400 * 2 / 800 = 1, the right edge of clip space.
  return glm::scale(base, glm::vec3(2.0f / static_cast<float>(rci.viewPortWidth),
                                    2.0f / static_cast<float>(rci.viewPortHeight), 1.0f));
}

TMatrix HUDAnchorFrame(const platform::TRenderContextInfo& rci,
                       const platform::TAffineVector& position, float rotation,
                       std::optional<glm::vec2> scale) {
  const float f = platform::PixelFactor(rci);
  const float w = static_cast<float>(rci.viewPortWidth);
  const float h = static_cast<float>(rci.viewPortHeight);
  // At 800 by 600 with a factor of 1, position (0, 0) moves to (-400, 300), the top-left corner.
  TMatrix m = glm::translate(HUDPixelFrame(rci), glm::vec3(position.x * f - w * 0.5f,
                                                           h * 0.5f - position.y * f, position.z));
  if (rotation != 0.0f) m = glm::rotate(m, glm::radians(rotation), glm::vec3(0.0f, 0.0f, 1.0f));
  // Multiplied in last, so it acts on vertices before the rotation and stretches text along its
  // own axes.
  if (scale) m = glm::scale(m, glm::vec3(scale->x * f, scale->y * f, 1.0f));
  return m;
}

THUDScreenScope::THUDScreenScope(const TMatrix& frame) {
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadMatrixf(glm::value_ptr(frame));
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_DEPTH_TEST);
}

THUDScreenScope::~THUDScreenScope() {
  glPopAttrib();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

}  // namespace text
