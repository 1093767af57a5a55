/*
 * Turns an oversized lettering mask into a smaller shaded layer with alpha. ShadeChrome uses the
 * signed distance to the letter edge to sort each sample into letter face, outline or halo, and
 * colours the face through ChromeGradient from a normal bent near the edge. Samples are summed per
 * output pixel and averaged at the end. Distances are divided by the supersampling factor, so the
 * style's widths hold in output pixels.
 */
#include "chrome_lettering.h"

#include <algorithm>
#include <cmath>

#include "distance_field.h"

namespace assetgen {
namespace {

const glm::vec3 kSkyTop(0.07f, 0.14f, 0.42f);
const glm::vec3 kSkyLow(0.68f, 0.80f, 1.0f);
const glm::vec3 kHorizon(1.0f, 1.0f, 1.0f);
const glm::vec3 kGroundHigh(0.26f, 0.15f, 0.06f);
const glm::vec3 kGroundLow(0.98f, 0.80f, 0.52f);
const glm::vec3 kOutline(0.02f, 0.02f, 0.06f);
const glm::vec3 kHalo(0.10f, 0.22f, 0.60f);
const glm::vec3 kLight = glm::normalize(glm::vec3(-0.8f, -1.2f, 1.6f));  // from the top left
constexpr float kHorizonHalfWidth = 0.035f;
constexpr float kReflectionShift = 0.45f;
constexpr float kShininess = 28.0f;

float SmoothStep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// The reflection colour at `t`: 0 at the capital height, 1 at the baseline.
glm::vec3 ChromeGradient(float t, float horizonAt) {
  // For a horizon at 0.55 the sky ends at 0.515 and the ground starts at 0.585. The horizon must
  // lie strictly between 0.035 and 0.965, or the divisions below lose their meaning.
  const float skyEnd = horizonAt - kHorizonHalfWidth;
  const float groundStart = horizonAt + kHorizonHalfWidth;
  const glm::vec3 sky =
      glm::mix(kSkyTop, kSkyLow, std::pow(std::clamp(t / skyEnd, 0.0f, 1.0f), 1.5f));
  const glm::vec3 ground =
      glm::mix(kGroundHigh, kGroundLow,
               std::pow(std::clamp((t - groundStart) / (1.0f - groundStart), 0.0f, 1.0f), 0.8f));
  // The horizon is a thin bright line with soft shoulders so it stays clean when averaged.
  const float line =
      SmoothStep(skyEnd - 0.03f, skyEnd, t) * (1 - SmoothStep(groundStart, groundStart + 0.03f, t));
  const glm::vec3 base = t < horizonAt ? sky : ground;
  return glm::mix(base, kHorizon, line);
}

}  // namespace

TLayer ShadeChrome(const TTextBox& text, int supersample, const TChromeStyle& style) {
  const TMask& mask = text.Mask;
  const std::vector<float> distance = SignedDistance(mask);
  // Rounds up so that a partial last cell keeps its pixel: 10 samples at a factor of 4 give 3
  // pixels.
  const int outW = (mask.Width + supersample - 1) / supersample;
  const int outH = (mask.Height + supersample - 1) / supersample;
  TLayer layer(outW, outH);
  const float ss = static_cast<float>(supersample);
  const float capHeight = static_cast<float>(text.Baseline - text.CapTop);
  auto sd = [&](int x, int y) {
    // Clamping lets the neighbour differences below be taken at the mask's border too.
    x = std::clamp(x, 0, mask.Width - 1);
    y = std::clamp(y, 0, mask.Height - 1);
    return distance[y * mask.Width + x] / ss;
  };
  std::vector<glm::vec3> sum(outW * outH, glm::vec3(0));
  std::vector<float> coverage(outW * outH, 0.0f);
  for (int y = 0; y < mask.Height; ++y) {
    for (int x = 0; x < mask.Width; ++x) {
      const float d = sd(x, y);
      glm::vec3 colour(0);
      float alpha = 0;
      if (d > 0) {
        // Near the edge the surface bends away from the viewer; the bend decides what the
        // chrome reflects there and how it catches the light.
        const glm::vec2 outward =
            -glm::vec2(sd(x + 1, y) - sd(x - 1, y), sd(x, y + 1) - sd(x, y - 1));
        // The bend falls from 1 at the edge to 0 at BevelWidth; halfway in it is 0.5 to the power
        // 1.5, about 0.35.
        const float bend = std::pow(std::clamp(1.0f - d / style.BevelWidth, 0.0f, 1.0f), 1.5f);
        // Where the distance field is flat there is no direction, and normalising a zero vector
        // would give NaN.
        const glm::vec2 tilt =
            glm::length(outward) > 1e-6f ? glm::normalize(outward) * bend : glm::vec2(0);
        const glm::vec3 normal = glm::normalize(glm::vec3(tilt * 1.3f, 1.0f));
        const float t = (static_cast<float>(y) - text.CapTop) / capHeight;
        // y grows downwards, so lower edges reflect further towards the ground and upper edges
        // further towards the sky. The shifted position may leave 0 to 1; ChromeGradient clamps
        // it.
        colour = ChromeGradient(t + normal.y * kReflectionShift, style.HorizonAt);
        colour *= 0.80f + 0.35f * glm::dot(normal, kLight);
        const glm::vec3 half = glm::normalize(kLight + glm::vec3(0, 0, 1));
        colour += glm::vec3(std::pow(std::max(glm::dot(normal, half), 0.0f), kShininess)) * 0.8f;
        // A hairline of outline inside the edge keeps the letter shapes crisp.
        colour = glm::mix(kOutline, colour, SmoothStep(0.0f, 0.7f, d));
        alpha = 1;
      } else if (d > -style.OutlineWidth) {
        colour = kOutline;
        alpha = 1;
      } else if (style.GlowWidth > 0) {
        colour = kHalo;
        // The halo starts at 0.55 beside the outline and drops to about 0.20 one GlowWidth further
        // out.
        alpha = 0.55f * std::exp(-(-d - style.OutlineWidth) / style.GlowWidth);
      }
      const int o = (y / supersample) * outW + x / supersample;
      // Weighting by alpha keeps transparent samples from darkening the average.
      sum[o] += colour * alpha;
      coverage[o] += alpha;
    }
  }
  const float samples = ss * ss;
  for (int i = 0; i < outW * outH; ++i) {
    // Alpha is divided by all samples, colour only by the coverage. With a factor of 2, one opaque
    // white sample among four gives alpha 0.25 and still pure white. Cells reaching past the mask
    // count the absent samples as transparent.
    layer.Alpha[i] = coverage[i] / samples;
    layer.Colour.Pixels[i] = coverage[i] > 0 ? sum[i] / coverage[i] : glm::vec3(0);
  }
  return layer;
}

}  // namespace assetgen
