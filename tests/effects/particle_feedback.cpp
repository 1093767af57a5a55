/*
 * Decodes a GL feedback stream into polygons. Each record opens with a token: a pass-through
 * marker is skipped along with its one value, while a polygon token is followed by its vertex
 * count and that many vertices of eleven floats.
 */
#include "particle_feedback.h"

#include <stdexcept>

#include "support/gl_feedback.h"

namespace effectstest {
namespace {

// x, y, z; red, green, blue, alpha; s, t, r, q.
constexpr int kVertexFloats = 11;

}  // namespace

std::vector<FeedbackPolygon> FeedbackPolygons(const glm::mat4& modelView, float extent,
                                              const std::function<void()>& draw) {
  const std::vector<GLfloat> buffer =
      testsupport::CaptureFeedback(GL_3D_COLOR_TEXTURE, 1 << 20, modelView, extent, draw);
  const auto used = static_cast<GLint>(buffer.size());
  std::vector<FeedbackPolygon> polygons;
  for (GLint i = 0; i < used;) {
    const auto token = static_cast<GLenum>(buffer[static_cast<std::size_t>(i++)]);
    if (token == GL_PASS_THROUGH_TOKEN) {
      ++i;
      continue;
    }
    // Other primitives have records of other lengths, so skipping one blindly would lose step with
    // the stream.
    if (token != GL_POLYGON_TOKEN) throw std::runtime_error("feedback holds more than polygons");
    const int count = static_cast<int>(buffer[static_cast<std::size_t>(i++)]);
    FeedbackPolygon polygon;
    for (int v = 0; v < count; ++v, i += kVertexFloats) {
      const GLfloat* f = &buffer[static_cast<std::size_t>(i)];
      // Texture coordinates come back homogeneous, so s and t are divided by q: s 1, t 2, q 2
      // gives (0.5, 1).
      polygon.push_back({testsupport::FeedbackEye(f, extent),
                         {f[3], f[4], f[5], f[6]},
                         {f[7] / f[10], f[8] / f[10]}});
    }
    polygons.push_back(std::move(polygon));
  }
  return polygons;
}

}  // namespace effectstest
