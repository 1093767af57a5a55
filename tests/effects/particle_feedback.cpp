/*
 * Runs the caller's draw in GL feedback mode with a viewport, projection and model-view matrix of
 * its own, then parses the floats GL wrote into polygons. The previous state is put back before
 * the buffer is examined, so an overflow or an unexpected token throws with the matrix stacks
 * balanced. One cursor walks the buffer, and each kind of token moves it by its own length.
 */
#include "particle_feedback.h"

#include <stdexcept>

#include <glm/gtc/type_ptr.hpp>

#include "platform/gl.h"

namespace effectstest {
namespace {

constexpr int kViewport = 1000;
constexpr float kDepth = 10.0f;
// x, y, z; red, green, blue, alpha; s, t, r, q.
constexpr int kVertexFloats = 11;

}  // namespace

std::vector<FeedbackPolygon> FeedbackPolygons(const glm::mat4& modelView, float extent,
                                              const std::function<void()>& draw) {
  std::vector<GLfloat> buffer(1 << 20);
  glPushAttrib(GL_VIEWPORT_BIT);
  glViewport(0, 0, kViewport, kViewport);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(-extent, extent, -extent, extent, -kDepth, kDepth);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadMatrixf(glm::value_ptr(modelView));
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  // Leaving feedback mode yields the number of floats written, or a negative number when they did
  // not fit.
  const GLint used = glRenderMode(GL_RENDER);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
  if (used < 0) throw std::runtime_error("feedback buffer overflowed");

  std::vector<FeedbackPolygon> polygons;
  for (GLint i = 0; i < used;) {
    const auto token = static_cast<GLenum>(buffer[static_cast<std::size_t>(i++)]);
    if (token == GL_PASS_THROUGH_TOKEN) {
      ++i;
      continue;
    }
    if (token != GL_POLYGON_TOKEN) throw std::runtime_error("feedback holds more than polygons");
    const int count = static_cast<int>(buffer[static_cast<std::size_t>(i++)]);
    FeedbackPolygon polygon;
    for (int v = 0; v < count; ++v, i += kVertexFloats) {
      const GLfloat* f = &buffer[static_cast<std::size_t>(i)];
      // Undoes the viewport and the projection: with an extent of 4, window x 750 gives 0.5 * 4 =
      // 2, and depth 0.25 gives 10 * 0.5 = 5.
      polygon.push_back({{(f[0] / kViewport * 2.0f - 1.0f) * extent,
                          (f[1] / kViewport * 2.0f - 1.0f) * extent, kDepth * (1.0f - 2.0f * f[2])},
                         {f[3], f[4], f[5], f[6]},
                         {f[7] / f[10], f[8] / f[10]}});
    }
    polygons.push_back(std::move(polygon));
  }
  return polygons;
}

}  // namespace effectstest
