/*
 * Measures 2D shapes as signed distances, combines and lights them, and samples a shader into a
 * layer. Because positive means inside, a union is the larger distance and a cut is the smaller of
 * the shape and the negated cutter. CushionLight needs nothing of a shape but its distance
 * function, so combined shapes can be lit like simple ones.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

float Circle(glm::vec2 p, glm::vec2 centre, float radius) {
  return radius - glm::length(p - centre);
}

float Ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii) {
  // Distance scaled by the gradient of the implicit function: first order, exact on circles.
  const glm::vec2 q = (p - centre) / radii;
  const float k = glm::length(q);
  const float gradient = glm::length(q / radii);
  // At the centre the gradient vanishes and the quotient would be 0 / 0, so the smaller radius
  // stands in.
  return gradient > 1e-6f ? (1.0f - k * k) / (2.0f * gradient) : std::min(radii.x, radii.y);
}

float RoundBox(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize, float cornerRadius) {
  const glm::vec2 q = glm::abs(p - centre) - halfSize + glm::vec2(cornerRadius);
  const float outside = glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f);
  return cornerRadius - outside;
}

float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float ra, float rb) {
  const glm::vec2 ab = b - a;
  // Clamping the projection to the segment gives the round ends. a and b must differ, since their
  // squared distance is the divisor.
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return (ra + (rb - ra) * t) - glm::length(p - (a + ab * t));
}

float SmoothUnion(float a, float b, float k) {
  const float h = std::clamp(0.5f + 0.5f * (a - b) / k, 0.0f, 1.0f);
  // Equal distances gain k / 4: a = b = 2 with k = 4 gives 3. Once they differ by k or more, the
  // larger is returned unchanged.
  return b + (a - b) * h + k * h * (1.0f - h);
}

float Union(float a, float b) {
  return std::max(a, b);
}

float Subtract(float shape, float cut) {
  return std::min(shape, -cut);
}

float SmoothStep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

float CushionLight(const TShape& shape, glm::vec2 p, float depth, glm::vec3 light) {
  auto height = [&](glm::vec2 q) {
    const float d = std::clamp(shape(q) / depth, 0.0f, 1.0f);
    // Quarter-circle profile: 0 at the edge, rising to `depth` at `depth` pixels inside and flat
    // from there on.
    return depth * std::sqrt(1.0f - (1.0f - d) * (1.0f - d));
  };
  constexpr float kStep = 0.5f;
  const glm::vec2 gradient(height(p + glm::vec2(kStep, 0)) - height(p - glm::vec2(kStep, 0)),
                           height(p + glm::vec2(0, kStep)) - height(p - glm::vec2(0, kStep)));
  const glm::vec3 normal = glm::normalize(glm::vec3(-gradient / (2 * kStep), 1.0f));
  const glm::vec3 half = glm::normalize(light + glm::vec3(0, 0, 1));
  return 0.35f + 0.75f * std::max(glm::dot(normal, light), 0.0f) +
         0.5f * std::pow(std::max(glm::dot(normal, half), 0.0f), 30.0f);
}

TLayer RenderSupersampled(int width, int height, int supersample,
                          const std::function<glm::vec4(glm::vec2)>& shader) {
  TLayer layer(width, height);
  const float step = 1.0f / supersample;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      glm::vec3 sum(0);
      float coverage = 0;
      for (int sy = 0; sy < supersample; ++sy) {
        for (int sx = 0; sx < supersample; ++sx) {
          const glm::vec4 s = shader({x + (sx + 0.5f) * step, y + (sy + 0.5f) * step});
          // Colour is weighted by coverage and divided by it again below, so uncovered samples do
          // not darken the edges.
          sum += glm::vec3(s) * s.a;
          coverage += s.a;
        }
      }
      const float samples = static_cast<float>(supersample * supersample);
      layer.Alpha[y * width + x] = coverage / samples;
      layer.Colour.At(x, y) = coverage > 0 ? sum / coverage : glm::vec3(0);
    }
  }
  return layer;
}

}  // namespace assetgen
