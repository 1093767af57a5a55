/*
 * Computes the fish's shape from a few knot tables and formulas: smooth curves give the top,
 * bottom and half-width at a position u, and elliptical cross-sections built from them give points
 * on the skin. Fin roots and the eyes are placed from the same curves, so reshaping a table moves
 * them along with the body. Flat lays a fin out in its own plane; Point carries that shape into
 * model space, while RegionLocal fits it into the atlas. Fins have to come from MakeFin, which
 * measures the flat bounds that RegionLocal divides by.
 */
#include "fish_anatomy.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "check.h"

namespace assetgen {
namespace {

// A smooth curve through (u, value) knots: cubic Hermite with Catmull-Rom tangents.
class TCurve {
 public:
  // Needs at least one knot, with x strictly increasing, since neighbouring x values are
  // subtracted and divided by.
  explicit TCurve(std::vector<glm::vec2> knots) : Knots(std::move(knots)) {}

  float operator()(float u) const {
    // Outside the knots the end values hold. These two returns also keep the search below within
    // the table.
    if (u <= Knots.front().x) return Knots.front().y;
    if (u >= Knots.back().x) return Knots.back().y;
    std::size_t i = 0;
    while (Knots[i + 1].x < u) ++i;
    const glm::vec2 p0 = Knots[i], p1 = Knots[i + 1];
    const float h = p1.x - p0.x;
    const float t = (u - p0.x) / h;
    // Slopes are per unit of u but the Hermite weights work in t, so each is scaled by the
    // segment's length. Without this, unevenly spaced knots would give kinks.
    const float m0 = Slope(i) * h, m1 = Slope(i + 1) * h;
    const float t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * p0.y + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * p1.y +
           (t3 - t2) * m1;
  }

 private:
  // Slope between the two neighbours of a knot, one-sided at either end. A peak knot need not be
  // level: kTop at 0.34 gets (0.096 - 0.090) / 0.22, about 0.027, so the curve crests just behind
  // it.
  float Slope(std::size_t i) const {
    const std::size_t lo = i == 0 ? 0 : i - 1, hi = std::min(i + 1, Knots.size() - 1);
    return (Knots[hi].y - Knots[lo].y) / (Knots[hi].x - Knots[lo].x);
  }
  std::vector<glm::vec2> Knots;
};

// Side profile and girth of a deep-bodied snapper: a pointed snout, a steep forehead, the
// deepest point a third of the way back, and a slim tail root.
const TCurve kTop({{0.00f, -0.004f},
                   {0.03f, 0.012f},
                   {0.08f, 0.036f},
                   {0.15f, 0.066f},
                   {0.24f, 0.090f},
                   {0.34f, 0.101f},
                   {0.46f, 0.096f},
                   {0.58f, 0.080f},
                   {0.70f, 0.056f},
                   {0.80f, 0.033f},
                   {0.84f, 0.024f},
                   {0.86f, 0.020f}});
// Starts at the same height as kTop, and kHalfWidth starts at 0, so the section at u = 0 shrinks
// to a point.
const TCurve kBottom({{0.00f, -0.004f},
                      {0.03f, -0.016f},
                      {0.08f, -0.034f},
                      {0.15f, -0.052f},
                      {0.24f, -0.066f},
                      {0.34f, -0.074f},
                      {0.46f, -0.072f},
                      {0.58f, -0.060f},
                      {0.70f, -0.040f},
                      {0.80f, -0.022f},
                      {0.84f, -0.016f},
                      {0.86f, -0.014f}});
const TCurve kHalfWidth({{0.00f, 0.000f},
                         {0.03f, 0.010f},
                         {0.08f, 0.022f},
                         {0.15f, 0.032f},
                         {0.24f, 0.040f},
                         {0.34f, 0.042f},
                         {0.46f, 0.039f},
                         {0.58f, 0.031f},
                         {0.70f, 0.020f},
                         {0.80f, 0.010f},
                         {0.84f, 0.004f},
                         {0.86f, 0.003f}});
// Fin heights along their base.
const TCurve kDorsalHeight({{0.00f, 0.012f},
                            {0.12f, 0.050f},
                            {0.30f, 0.045f},
                            {0.48f, 0.030f},
                            {0.65f, 0.042f},
                            {0.85f, 0.036f},
                            {1.00f, 0.012f}});
// Looked up by b across the fin, not by u along the body, and measured along the slanted ray
// rather than straight up or down.
const TCurve kAnalHeight({{0.00f, 0.010f}, {0.25f, 0.034f}, {0.60f, 0.028f}, {1.00f, 0.010f}});

constexpr float kPi = std::numbers::pi_v<float>;

glm::vec2 Direction(float degrees) {
  const float r = degrees * kPi / 180.0f;
  return {std::cos(r), std::sin(r)};
}

// The inset moves the point into the body from either edge, so that a fin's root is buried under
// the skin.
glm::vec2 BodyProfilePoint(float u, bool top, float inset) {
  const TBodySection s = BodySectionAt(u);
  return {BodyX(u), top ? s.Top - inset : s.Bottom + inset};
}

}  // namespace

float BodyX(float u) {
  return kFishLength / 2 - kFishLength * u;
}

TBodySection BodySectionAt(float u) {
  return {kTop(u), kBottom(u), kHalfWidth(u)};
}

// Each section is an ellipse. At u = 0.34 the centre is 0.0135 and the half-height 0.0875, so
// theta 0 gives y = 0.101 and pi gives -0.074.
glm::vec3 BodySurface(float u, float theta) {
  const TBodySection s = BodySectionAt(u);
  return {BodyX(u), s.Centre() + s.HalfHeight() * std::cos(theta), s.HalfWidth * std::sin(theta)};
}

// Dorsal and anal points are already in model x and y; the other kinds are relative to Origin,
// with +x towards the tail. The model's ribbons pass b slightly outside 0 to 1, where the height
// curves hold their end values.
glm::vec2 TFin::Flat(float a, float b) const {
  switch (Kind) {
    case TKind::Tail: {
      // Forked: the middle rays are the shortest; the fan spreads from the tail root.
      const float length = 0.118f * (0.64f + 0.36f * std::pow(std::abs(2 * b - 1), 1.3f));
      // The outermost rays are 0.118 long and the middle one about 0.076. Starting at x = -0.012
      // tucks the root forward into the body.
      const float halfSpan = 0.020f + (0.094f - 0.020f) * a;
      return {-0.012f + a * length, (b - 0.5f) * 2 * halfSpan};
    }
    case TKind::Dorsal: {
      const glm::vec2 root = BodyProfilePoint(0.22f + b * 0.52f, true, 0.006f);
      return root + glm::normalize(glm::vec2(-0.45f, 1)) * (a * kDorsalHeight(b));
    }
    case TKind::Anal: {
      const glm::vec2 root = BodyProfilePoint(0.60f + b * 0.16f, false, 0.005f);
      return root + glm::normalize(glm::vec2(-0.5f, -1)) * (a * kAnalHeight(b));
    }
    case TKind::Pectoral: {
      // Long and pointed, the upper rays longest, fanning backwards and down.
      const float length = 0.080f * (1.0f - 0.55f * b * b) + 0.012f;
      return glm::vec2(0, -0.022f * b) + Direction(-8.0f - 40.0f * b) * (a * length);
    }
    case TKind::Pelvic: {
      const float length = 0.048f * (1.0f - 0.35f * b);
      // Negative x is towards the snout here, so the last ray is rooted farthest forward and
      // points most steeply down, at -60 degrees.
      return glm::vec2(-0.012f * b, 0) + Direction(-25.0f - 35.0f * b) * (a * length);
    }
  }
  return {0, 0};
}

glm::vec3 TFin::Normal() const {
  glm::vec3 n = glm::normalize(glm::cross(AxisX, AxisY));
  if (Mirror) n.z = -n.z;
  return n;
}

glm::vec3 TFin::Point(float a, float b) const {
  const glm::vec2 f = Flat(a, b);
  // Pleats between the rays, fading out towards the root.
  const float pleat = Ruffle * a * std::sin(b * (Rays - 1) * kPi);
  // The sine is zero on every ray and changes side from one gap to the next. The unmirrored normal
  // is used because the z flip below reflects the pleat too; Normal() would flip it twice.
  glm::vec3 p =
      Origin + AxisX * f.x + AxisY * f.y + glm::normalize(glm::cross(AxisX, AxisY)) * pleat;
  if (Mirror) p.z = -p.z;
  return p;
}

// Mirror and Ruffle play no part, so paired fins share one painted picture.
glm::vec2 TFin::RegionLocal(float a, float b) const {
  // The flat shape fitted into the region with its proportions kept, centred, model up
  // being picture up.
  const glm::vec2 inner(Region.Width - 2 * Region.Margin, Region.Height - 2 * Region.Margin);
  const glm::vec2 size = FlatMax - FlatMin;
  // The tighter direction sets the scale. A flat shape of 0.10 by 0.05 in a 100 by 100 interior
  // gets 1000, not 2000, and a vertical offset of 25.
  const float scale = std::min(inner.x / size.x, inner.y / size.y);
  const glm::vec2 offset = (inner - size * scale) / 2.0f;
  const glm::vec2 f = Flat(a, b);
  const glm::vec2 pixel(offset.x + (f.x - FlatMin.x) * scale, offset.y + (FlatMax.y - f.y) * scale);
  return pixel / inner;
}

// Kind has to be set before the bounds are measured, because Flat chooses its shape by it.
TFin MakeFin(TFin::TKind kind, bool mirror) {
  TFin fin;
  fin.Kind = kind;
  fin.Mirror = mirror;
  switch (kind) {
    case TFin::TKind::Tail:
      fin.Region = kTailFin;
      // Rays sets both the mesh columns and the spacing of the painted rays. Changing it or
      // CellsAlongRays alters the vertex total that BuildFishModel checks: the tail has 19 * 4 * 2
      // = 152.
      fin.Rays = 19;
      fin.CellsAlongRays = 3;
      fin.Origin = {BodyX(0.835f), BodySectionAt(0.835f).Centre(), 0};
      fin.AxisX = {-1, 0, 0};
      fin.AxisY = {0, 1, 0};
      fin.Ruffle = 0.0012f;
      break;
    // Origin and axes keep their defaults, since Flat already returns model coordinates for this
    // kind and the anal fin.
    case TFin::TKind::Dorsal:
      fin.Region = kDorsalFin;
      fin.Rays = 24;
      fin.CellsAlongRays = 2;
      fin.RibbonWidth = 0.3f;
      fin.Ruffle = 0.0010f;
      break;
    case TFin::TKind::Anal:
      fin.Region = kAnalFin;
      fin.Rays = 11;
      fin.CellsAlongRays = 2;
      fin.RibbonWidth = 0.3f;
      fin.Ruffle = 0.0008f;
      break;
    case TFin::TKind::Pectoral: {
      const float u = 0.262f;
      const TBodySection s = BodySectionAt(u);
      fin.Region = kPectoralFin;
      fin.Rays = 14;
      fin.CellsAlongRays = 6;
      // At 0.93 of the half-width the root lies just under the skin; the z in AxisX swings the fin
      // outwards.
      fin.Origin = {BodyX(u), s.Centre() - 0.15f * s.HalfHeight(), 0.93f * s.HalfWidth};
      fin.AxisX = glm::normalize(glm::vec3(-1, 0, 0.30f));
      fin.AxisY = {0, 1, 0};
      fin.Ruffle = 0.0006f;
      break;
    }
    case TFin::TKind::Pelvic: {
      const float u = 0.33f;
      fin.Region = kPelvicFin;
      fin.Rays = 6;
      fin.CellsAlongRays = 4;
      fin.RibbonWidth = 0.3f;
      fin.Origin = {BodyX(u), BodySectionAt(u).Bottom + 0.008f, 0.010f};
      fin.AxisX = glm::normalize(glm::vec3(-1, 0, 0.12f));
      // The rays run towards negative y, so this tilt leans their tips in towards the midline. The
      // axes are not quite perpendicular, so their cross product needs normalising.
      fin.AxisY = glm::normalize(glm::vec3(0, 1, 0.35f));
      fin.Ruffle = 0.0005f;
      break;
    }
  }
  constexpr int kSamples = 64;
  fin.FlatMin = glm::vec2(1e9f);
  fin.FlatMax = glm::vec2(-1e9f);
  // Both ends are included, so the corners of the fin count towards its bounds.
  for (int i = 0; i <= kSamples; ++i) {
    for (int j = 0; j <= kSamples; ++j) {
      const glm::vec2 f =
          fin.Flat(static_cast<float>(i) / kSamples, static_cast<float>(j) / kSamples);
      fin.FlatMin = glm::min(fin.FlatMin, f);
      fin.FlatMax = glm::max(fin.FlatMax, f);
    }
  }
  Check(fin.FlatMax.x > fin.FlatMin.x && fin.FlatMax.y > fin.FlatMin.y, "fin has no extent");
  return fin;
}

TEyePlacement EyePlacement(bool mirror) {
  const float u = 0.115f, theta = 0.78f;
  glm::vec3 centre = BodySurface(u, theta);
  // The skin's normal there, from two tangents of the surface.
  const glm::vec3 alongBody = BodySurface(u + 0.005f, theta) - BodySurface(u - 0.005f, theta);
  const glm::vec3 around = BodySurface(u, theta + 0.05f) - BodySurface(u, theta - 0.05f);
  glm::vec3 normal = glm::normalize(glm::cross(alongBody, around));
  // The cross product's sign depends on the order of the tangents. On the left flank outwards
  // means positive z, so this has to be settled before mirroring.
  if (normal.z < 0) normal = -normal;
  if (mirror) {
    centre.z = -centre.z;
    normal.z = -normal.z;
  }
  return {centre, normal, 0.0175f};
}

}  // namespace assetgen
