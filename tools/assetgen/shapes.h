#pragma once
// Drawing with signed distance fields: shapes are functions from a point to its distance
// from the shape's edge in pixels, positive inside. Unions, cuts and outlines are then
// arithmetic, and edges come out antialiased by supersampling.

#include <functional>

#include <glm/glm.hpp>

#include "layer.h"

namespace assetgen {

using TShape = std::function<float(glm::vec2)>;

float Circle(glm::vec2 p, glm::vec2 centre, float radius);
// Close to exact near the edge, which is all that shading and outlines need.
float Ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii);
float RoundBox(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize, float cornerRadius);
// A stroke from a to b whose radius changes linearly from ra to rb.
float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float ra, float rb);
// Union that blends the two shapes over `k` pixels, like clay pressed together.
float SmoothUnion(float a, float b, float k);
float Union(float a, float b);
float Subtract(float shape, float cut);
float SmoothStep(float edge0, float edge1, float x);

// Lambert-plus-highlight lighting of the shape as if it were inflated into a cushion
// `depth` pixels high at its rim; `light` points from the surface to the light.
float CushionLight(const TShape& shape, glm::vec2 p, float depth, glm::vec3 light);

// Renders a layer of the given size, calling `shader` at supersample x supersample points per
// pixel; the shader answers (red, green, blue, coverage).
TLayer RenderSupersampled(int width, int height, int supersample,
                          const std::function<glm::vec4(glm::vec2)>& shader);

}  // namespace assetgen
