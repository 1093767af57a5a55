#pragma once
// Drawing as GL really receives it: runs a draw in feedback mode under an orthographic view
// of the square [-extent, extent]^2 (depth -kFeedbackDepth to kFeedbackDepth) with a given
// model-view matrix, and hands back the values GL wrote. The viewport and both matrices are
// restored afterwards, so a capture leaves the context as it found it.

#include <cstddef>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gl.h"

namespace testsupport {

inline constexpr float kFeedbackDepth = 10.0f;

// `type` is the vertex layout (GL_3D, GL_3D_COLOR_TEXTURE ...); `capacity` is in values,
// and a draw that writes more fails the test's capture with an exception.
std::vector<GLfloat> CaptureFeedback(GLenum type, std::size_t capacity, const glm::mat4& modelView,
                                     float extent, const std::function<void()>& draw);

// A feedback vertex's window x, y and depth back in eye coordinates.
glm::vec3 FeedbackEye(const GLfloat* window, float extent);

}  // namespace testsupport
