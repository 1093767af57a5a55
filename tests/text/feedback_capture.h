#pragma once
// Geometry as GL really transforms it: draws in feedback mode under an orthographic view of
// the square [-extent, extent]^2 (depth -10 to 10) and hands back every polygon vertex in
// object units, so tests can measure what display lists contain.

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

namespace texttest {

struct TInkBox {
  glm::vec3 min{1e30f};
  glm::vec3 max{-1e30f};
  bool Empty() const { return max.x < min.x; }
};

std::vector<glm::vec3> FeedbackVertices(float extent, const std::function<void()>& draw);
TInkBox BoxOf(const std::vector<glm::vec3>& vertices);

}  // namespace texttest
