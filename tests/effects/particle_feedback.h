#pragma once
// Drawing as GL really receives it: runs a draw in feedback mode under an orthographic
// projection of the square [-extent, extent]^2 with a given model-view matrix, and hands
// back every polygon's vertices in eye coordinates with their colour and texture
// coordinates.

#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace effectstest {

struct FeedbackVertex {
  glm::vec3 eye;
  glm::vec4 color;
  glm::vec2 tex;
};

using FeedbackPolygon = std::vector<FeedbackVertex>;

std::vector<FeedbackPolygon> FeedbackPolygons(const glm::mat4& modelView, float extent,
                                              const std::function<void()>& draw);

}  // namespace effectstest
