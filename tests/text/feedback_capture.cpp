/*
 * Runs a drawing callback in GL feedback mode, which returns transformed vertices instead of
 * rasterising them, and converts those back to the caller's units. FeedbackVertices sets up its
 * own view, walks the returned token stream and undoes projection and viewport; BoxOf reduces such
 * points to their bounds. A GL context must be current.
 */
#include "feedback_capture.h"

#include <algorithm>
#include <stdexcept>

#include <glm/common.hpp>

#include "platform/gl.h"

namespace texttest {
namespace {

constexpr int kViewport = 1000;
constexpr float kDepth = 10.0f;

}  // namespace

std::vector<glm::vec3> FeedbackVertices(float extent, const std::function<void()>& draw) {
  std::vector<GLfloat> buffer(8 << 20);
  glViewport(0, 0, kViewport, kViewport);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(-extent, extent, -extent, extent, -kDepth, kDepth);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // The buffer has to be named before feedback mode is entered; GL_3D makes each vertex three
  // floats.
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  // Leaving feedback mode returns the number of floats written, or a negative value if they did
  // not fit.
  const GLint used = glRenderMode(GL_RENDER);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  if (used < 0) throw std::runtime_error("feedback buffer overflowed");

  // Window coordinates back to object units.
  const auto toObject = [extent](const GLfloat* v) {
    // With extent 2, window x 750 gives (1.5 - 1) x 2 = 1. Depth runs the other way: window z 0 is
    // 10 and 1 is -10.
    return glm::vec3((v[0] / kViewport * 2.0f - 1.0f) * extent,
                     (v[1] / kViewport * 2.0f - 1.0f) * extent, kDepth * (1.0f - 2.0f * v[2]));
  };
  std::vector<glm::vec3> vertices;
  for (GLint i = 0; i < used;) {
    const auto token = static_cast<GLenum>(buffer[static_cast<std::size_t>(i++)]);
    int count = 0;
    switch (token) {
      case GL_POLYGON_TOKEN:
        count = static_cast<int>(buffer[static_cast<std::size_t>(i++)]);
        break;
      case GL_LINE_TOKEN:
      case GL_LINE_RESET_TOKEN:
        count = 2;
        break;
      case GL_POINT_TOKEN:
      case GL_BITMAP_TOKEN:
      case GL_DRAW_PIXEL_TOKEN:
      case GL_COPY_PIXEL_TOKEN:
        count = 1;
        break;
      case GL_PASS_THROUGH_TOKEN:
        ++i;
        continue;
      default:
        throw std::runtime_error("unexpected feedback token");
    }
    for (int v = 0; v < count; ++v, i += 3) {
      vertices.push_back(toObject(&buffer[static_cast<std::size_t>(i)]));
    }
  }
  return vertices;
}

TInkBox BoxOf(const std::vector<glm::vec3>& vertices) {
  // With no vertices the box stays inverted, so Empty() holds.
  TInkBox box;
  for (const glm::vec3& v : vertices) {
    box.min = glm::min(box.min, v);
    box.max = glm::max(box.max, v);
  }
  return box;
}

}  // namespace texttest
