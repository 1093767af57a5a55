/*
 * Decodes the flat float stream of GL feedback, token by token, into a vertex list, and folds such
 * a list into its bounding box.
 */
#include "feedback_capture.h"

#include <algorithm>
#include <stdexcept>

#include <glm/common.hpp>

#include "support/gl_feedback.h"

namespace texttest {

std::vector<glm::vec3> FeedbackVertices(float extent, const std::function<void()>& draw) {
  const std::vector<GLfloat> buffer =
      testsupport::CaptureFeedback(GL_3D, 8 << 20, glm::mat4(1.0f), extent, draw);
  const auto used = static_cast<GLint>(buffer.size());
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
      // A pass-through token carries one value and no vertex; it must be stepped over or it would
      // be read as the next token.
      case GL_PASS_THROUGH_TOKEN:
        ++i;
        continue;
      default:
        throw std::runtime_error("unexpected feedback token");
    }
    // GL_3D stores x, y, z per vertex, so a triangle takes 11 floats: token, count 3, then nine
    // coordinates.
    for (int v = 0; v < count; ++v, i += 3) {
      vertices.push_back(testsupport::FeedbackEye(&buffer[static_cast<std::size_t>(i)], extent));
    }
  }
  return vertices;
}

// With no vertices the inverted starting bounds remain, so Empty() returns true.
TInkBox BoxOf(const std::vector<glm::vec3>& vertices) {
  TInkBox box;
  for (const glm::vec3& v : vertices) {
    box.min = glm::min(box.min, v);
    box.max = glm::max(box.max, v);
  }
  return box;
}

}  // namespace texttest
