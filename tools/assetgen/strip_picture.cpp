// The torus texture: a brushed metal strip with raised lettering of the group's name and a row
// of rivets along each long edge, lit from the top left. Five greys hold it, with error
// diffusion carrying the gradients.

#include <algorithm>
#include <cmath>

#include "distance_field.h"
#include "font_rasteriser.h"
#include "fonts.h"
#include "noise.h"
#include "palette_quantiser.h"
#include "pictures.h"

namespace assetgen {
namespace {

constexpr int kWidth = 574;
constexpr int kHeight = 86;
constexpr int kSupersample = 3;
constexpr int kLetterSize = 58;
constexpr float kTracking = 10.0f;
constexpr float kPlateInset = 2.0f;
constexpr float kPlateCorner = 9.0f;
constexpr float kPlateBevel = 4.0f;
constexpr float kLetterBevel = 2.5f;
constexpr float kRivetRadius = 4.5f;
constexpr float kRivetSpacing = 44.0f;
constexpr float kRivetRowInset = 10.5f;
// Points from the surface to the light; y grows down the picture, so the negative x and y lead to
// the top left.
const glm::vec3 kLight = glm::normalize(glm::vec3(-1.0f, -1.4f, 1.2f));
const std::vector<TRgb8> kGreys{
    {0, 0, 0}, {58, 58, 58}, {112, 112, 112}, {170, 170, 170}, {236, 236, 236}};

float SmoothStep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Signed distance to the plate's rounded rectangle, positive inside, in output pixels.
float PlateDistance(float x, float y) {
  const glm::vec2 half(kWidth / 2.0f - kPlateInset, kHeight / 2.0f - kPlateInset);
  const glm::vec2 q =
      glm::abs(glm::vec2(x - kWidth / 2.0f, y - kHeight / 2.0f)) - half + glm::vec2(kPlateCorner);
  // The first term measures outside the inset box, the second is negative inside it, so the
  // distance keeps growing towards the middle of the plate.
  const float outside = glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f);
  return kPlateCorner - outside;
}

// Height of a rivet head at (x, y), 0 away from rivets.
float RivetHeight(float x, float y) {
  const float nearestY = y < kHeight / 2.0f ? kRivetRowInset : kHeight - kRivetRowInset;
  const float firstX = 16.0f;
  // The column is found with the nominal spacing, although the real pitch is slightly wider. The
  // drift stays below half a spacing within a rivet's radius, so the right rivet is still chosen.
  const float column = std::round((x - firstX) / kRivetSpacing);
  const float lastColumn = std::floor((kWidth - 2 * firstX) / kRivetSpacing);
  // Stretches the pitch so that both end rivets sit 16 pixels from the plate picture's sides:
  // floor(542 / 44) = 12 gaps of about 45.17 pixels, with centres from 16 to 558.
  const float cx =
      firstX + std::clamp(column, 0.0f, lastColumn) * ((kWidth - 2 * firstX) / lastColumn);
  const float d = std::hypot(x - cx, y - nearestY) / kRivetRadius;
  return d < 1 ? 1.6f * std::sqrt(1 - d * d) : 0.0f;
}

}  // namespace

// Works in two passes over the supersampled grid, because the lighting of a point reads the
// heights of its neighbours and so needs the height field finished first.
TFileBytes MakeStripPicture() {
  const TFontRasteriser font(kLogoFont);
  const TTextBox text =
      font.RenderLine(kGroupName, kLetterSize * kSupersample, kTracking * kSupersample, 0, 0);
  const std::vector<float> letterDistance = SignedDistance(text.Mask);
  const int w = kWidth * kSupersample, h = kHeight * kSupersample;
  const int textLeft = (w - text.Mask.Width) / 2;
  // Centres the span from capital top to baseline, not the whole text box, on the strip's middle.
  const int textTop = h / 2 - (text.CapTop + text.Baseline) / 2;
  const float ss = static_cast<float>(kSupersample);

  std::vector<float> height(w * h, 0.0f);
  std::vector<float> albedo(w * h, 0.0f);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float px = (x + 0.5f) / ss, py = (y + 0.5f) / ss;
      const float plate = PlateDistance(px, py);
      // Points off the plate keep albedo 0, which the second pass takes as the sign to skip them.
      if (plate <= 0) continue;
      const int tx = x - textLeft, ty = y - textTop;
      const bool inText = tx >= 0 && ty >= 0 && tx < text.Mask.Width && ty < text.Mask.Height;
      // Letter distances are in supersampled pixels and are divided down to output pixels, the
      // unit of the bevel widths. The large negative value outside the text box makes `raised` 0
      // there.
      const float letter = inText ? letterDistance[ty * text.Mask.Width + tx] / ss : -1e9f;
      const float raised = SmoothStep(0, kLetterBevel, letter);
      height[y * w + x] =
          1.5f * SmoothStep(0, kPlateBevel, plate) + 1.8f * raised + RivetHeight(px, py);
      // Brushed along the strip; the raised letters are polished smoother and brighter.
      const float grain = FractalNoise(px * 0.015f, py * 1.3f, 11) - 0.5f;
      albedo[y * w + x] = glm::mix(0.58f + 0.30f * grain, 0.98f + 0.04f * grain, raised);
    }
  }

  TImage picture(kWidth, kHeight);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float a = albedo[y * w + x];
      if (a <= 0) continue;
      // Clamping repeats the border heights, so the outermost points can read neighbours too.
      auto heightAt = [&](int sx, int sy) {
        return height[std::clamp(sy, 0, h - 1) * w + std::clamp(sx, 0, w - 1)];
      };
      // The neighbours are two subpixels apart, hence the factor ss / 2 to get a slope per output
      // pixel: a difference of 0.2 at ss = 3 is a slope of 0.3.
      const glm::vec3 normal =
          glm::normalize(glm::vec3(-(heightAt(x + 1, y) - heightAt(x - 1, y)) * ss * 0.5f,
                                   -(heightAt(x, y + 1) - heightAt(x, y - 1)) * ss * 0.5f, 1.0f));
      const float diffuse = std::max(glm::dot(normal, kLight), 0.0f);
      const glm::vec3 half = glm::normalize(kLight + glm::vec3(0, 0, 1));
      const float shine = std::pow(std::max(glm::dot(normal, half), 0.0f), 24.0f);
      const float v = a * (0.30f + 0.80f * diffuse) + 0.45f * shine;
      // Each of the 9 subpixels adds a ninth of its value. Skipped ones add nothing, which blends
      // the plate's rim into black.
      picture.At(x / kSupersample, y / kSupersample) += glm::vec3(v / (ss * ss));
    }
  }
  return EncodeIndexedBmp(QuantiseToPalette(picture, kGreys, true));
}

}  // namespace assetgen
