/*
 * Collects the values GL writes for a draw in feedback mode, and turns a window position back into
 * eye space by inverting the viewport and projection that the capture set, so both calls need the
 * same extent.
 */
#include "support/gl_feedback.h"

#include <stdexcept>

#include <glm/gtc/type_ptr.hpp>

namespace testsupport {
namespace {

// Large enough that one window unit is well below what the tests measure.
constexpr int kViewport = 1000;

}  // namespace

std::vector<GLfloat> CaptureFeedback(GLenum type, std::size_t capacity, const glm::mat4& modelView,
                                     float extent, const std::function<void()>& draw) {
  std::vector<GLfloat> buffer(capacity);
  glPushAttrib(GL_VIEWPORT_BIT);
  glViewport(0, 0, kViewport, kViewport);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(-extent, extent, -extent, extent, -kFeedbackDepth, kFeedbackDepth);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadMatrixf(glm::value_ptr(modelView));
  // GL wants the buffer named before feedback mode is entered.
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), type, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint used = glRenderMode(GL_RENDER);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
  // Thrown after the pops, so an overflow still restores the matrices and viewport.
  if (used < 0) throw std::runtime_error("feedback buffer overflowed");
  buffer.resize(static_cast<std::size_t>(used));
  return buffer;
}

// With extent 2, window x 750 gives (0.75 * 2 - 1) * 2 = 1; depth 0 gives z = 10.
glm::vec3 FeedbackEye(const GLfloat* window, float extent) {
  return {(window[0] / kViewport * 2.0f - 1.0f) * extent,
          (window[1] / kViewport * 2.0f - 1.0f) * extent,
          kFeedbackDepth * (1.0f - 2.0f * window[2])};
}

}  // namespace testsupport
