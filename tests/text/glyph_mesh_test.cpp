/*
 * Checks glyph outline flattening and glyph meshing against shapes whose areas, normals and curves
 * are known exactly. The mesh tests feed hand-built squares straight to the tessellator and sum
 * signed triangle areas, so a wrong fill and a flipped triangle both show up. The flattener tests
 * build an FT_Outline in a fixture, flatten it, and measure how far the true curve strays from the
 * resulting polyline. Contours must be finished point by point before the outline is taken, since
 * it only borrows the fixture's arrays.
 */
#include "text/glyph_mesh.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "text/outline_flattener.h"

namespace texttest {
namespace {

// An FT_Outline over vectors the test owns.
struct TOutlineFixture {
  std::vector<FT_Vector> points;
  std::vector<char> tags;
  std::vector<short> contourEnds;

  void Point(long x, long y, char tag) {
    points.push_back({x, y});
    tags.push_back(tag);
  }
  // FreeType marks a contour by the index of its last point, so this must follow that contour's
  // points: four points in an empty fixture give 3.
  void EndContour() { contourEnds.push_back(static_cast<short>(points.size() - 1)); }

  // The result points into the vectors, so the fixture must outlive it, and a later Point or
  // EndContour may reallocate and leave it dangling.
  FT_Outline Outline() {
    FT_Outline o{};
    o.n_contours = static_cast<short>(contourEnds.size());
    o.n_points = static_cast<short>(points.size());
    o.points = points.data();
    o.tags = tags.data();
    o.contours = contourEnds.data();
    return o;
  }
};

// Corners run counter-clockwise with y up, giving a positive signed area; reversing them flips the
// sign but keeps the shape.
text::TFlatContour Square(double x0, double y0, double size, bool clockwise) {
  text::TFlatContour c{{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
  if (clockwise) std::reverse(c.begin(), c.end());
  return c;
}

// Half the cross product of two edges: positive when the triangle winds counter-clockwise seen
// from +z. The index is that of the first of three consecutive vertices.
double TriangleArea(const std::vector<glm::vec2>& t, std::size_t i) {
  return 0.5 * ((t[i + 1].x - t[i].x) * (t[i + 2].y - t[i].y) -
                (t[i + 2].x - t[i].x) * (t[i + 1].y - t[i].y));
}

// A ring: a 10-unit square with a 4-unit hole, wound as TrueType (outer clockwise) or as
// CFF (outer counter-clockwise) fonts wind it.
TEST(GlyphMesh, FillsRingsOfEitherWindingWithFrontFacingTriangles) {
  for (bool trueType : {true, false}) {
    SCOPED_TRACE(trueType ? "TrueType winding" : "CFF winding");
    const text::TGlyphMesh mesh =
        text::TessellateGlyph({Square(0, 0, 10, trueType), Square(3, 3, 4, !trueType)});
    EXPECT_EQ(mesh.InkOnLeft, !trueType);
    // Fatal, because the loop below reads vertices i + 1 and i + 2.
    ASSERT_EQ(mesh.FaceTriangles.size() % 3, 0u);
    double area = 0.0;
    for (std::size_t i = 0; i < mesh.FaceTriangles.size(); i += 3) {
      const double a = TriangleArea(mesh.FaceTriangles, i);
      EXPECT_GT(a, 0.0) << "triangle " << i / 3 << " faces away from +z";
      area += a;
    }
    EXPECT_NEAR(area, 100.0 - 16.0, 1e-6);
  }
}

TEST(GlyphMesh, OverlappingContoursAreFilledOnce) {
  // Two overlapping squares wound the same way: non-zero winding fills their union.
  const text::TGlyphMesh mesh =
      text::TessellateGlyph({Square(0, 0, 4, true), Square(2, 0, 4, true)});
  double area = 0.0;
  for (std::size_t i = 0; i < mesh.FaceTriangles.size(); i += 3) {
    area += TriangleArea(mesh.FaceTriangles, i);
  }
  // The squares span x 0 to 4 and 2 to 6, so their union is 6 x 4 = 24. Counting the overlap twice
  // would give 32, and even-odd filling 16.
  EXPECT_NEAR(area, 24.0, 1e-6);
}

TEST(GlyphMesh, WallNormalsPointAwayFromTheInk) {
  for (bool clockwise : {true, false}) {
    const text::TFlatContour square = Square(-1, -1, 2, clockwise);
    const bool inkOnLeft = text::SignedArea(square) > 0.0;
    for (std::size_t i = 0; i < square.size(); ++i) {
      // The modulo brings in the closing edge from the last corner to the first.
      const glm::vec2 a(square[i]), b(square[(i + 1) % square.size()]);
      const glm::vec2 n = text::WallNormal(a, b, inkOnLeft);
      // The square's centre is the origin: outward is along the edge midpoint.
      EXPECT_NEAR(glm::dot(n, (a + b) * 0.5f), 1.0f, 1e-6) << "edge " << i;
      EXPECT_NEAR(glm::length(n), 1.0f, 1e-6);
    }
  }
}

TEST(OutlineFlattener, SignedAreaTellsTheWinding) {
  EXPECT_NEAR(text::SignedArea(Square(0, 0, 3, false)), 9.0, 1e-12);
  EXPECT_NEAR(text::SignedArea(Square(0, 0, 3, true)), -9.0, 1e-12);
}

glm::dvec2 Conic(glm::dvec2 p0, glm::dvec2 p1, glm::dvec2 p2, double t) {
  return (1 - t) * (1 - t) * p0 + 2 * t * (1 - t) * p1 + t * t * p2;
}
glm::dvec2 Cubic(glm::dvec2 p0, glm::dvec2 p1, glm::dvec2 p2, glm::dvec2 p3, double t) {
  const double u = 1 - t;
  return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// Projects p onto the line and clamps to the segment's ends. The ends must differ, or the division
// is 0 / 0.
double SegmentDistance(glm::dvec2 p, glm::dvec2 a, glm::dvec2 b) {
  const glm::dvec2 d = b - a;
  const double t = std::clamp(glm::dot(p - a, d) / glm::dot(d, d), 0.0, 1.0);
  return glm::distance(p, a + t * d);
}

// The largest distance from a point of the curve to the polyline (each distance exact; the
// curve is sampled densely).
template <class Curve>
double LargestStray(const text::TFlatContour& polyline, Curve curve) {
  double worst = 0.0;
  for (int i = 0; i <= 20000; ++i) {
    const glm::dvec2 p = curve(i / 20000.0);
    double nearest = 1e300;
    // Only consecutive points form segments; a polyline with fewer than two points leaves the
    // distance at 1e300 and fails any flatness check.
    for (std::size_t s = 0; s + 1 < polyline.size(); ++s) {
      nearest = std::min(nearest, SegmentDistance(p, polyline[s], polyline[s + 1]));
    }
    worst = std::max(worst, nearest);
  }
  return worst;
}

TEST(OutlineFlattener, ConicsStayWithinTheFlatness) {
  // On (0, 0), conic control (1000, 2000), on (2000, 0), closed by a straight line.
  TOutlineFixture f;
  f.Point(0, 0, FT_CURVE_TAG_ON);
  f.Point(1000, 2000, FT_CURVE_TAG_CONIC);
  f.Point(2000, 0, FT_CURVE_TAG_ON);
  f.EndContour();
  const FT_Outline outline = f.Outline();
  // The same control points after the 1/1000 scale passed to FlattenOutline, so the flatness is in
  // scaled units too.
  const glm::dvec2 p0(0, 0), p1(1, 2), p2(2, 0);
  std::size_t previousCount = 0;
  for (double flatness : {0.01, 0.001, 0.0001}) {
    SCOPED_TRACE("flatness " + std::to_string(flatness));
    const auto contours = text::FlattenOutline(outline, 1.0 / 1000.0, flatness);
    ASSERT_EQ(contours.size(), 1u);
    // The closing line from the arc's end back to its start is not checked: only consecutive
    // points are, and those all lie along the arc.
    const text::TFlatContour& arc = contours[0];
    EXPECT_EQ(arc.front(), p0);
    EXPECT_LE(LargestStray(arc, [&](double t) { return Conic(p0, p1, p2, t); }), flatness);
    // Each tenfold tighter flatness must add points, which a fixed subdivision count would not do.
    EXPECT_GT(arc.size(), previousCount);
    previousCount = arc.size();
  }
}

TEST(OutlineFlattener, CubicsStayWithinTheFlatness) {
  TOutlineFixture f;
  f.Point(0, 0, FT_CURVE_TAG_ON);
  f.Point(0, 1500, FT_CURVE_TAG_CUBIC);
  f.Point(2000, 1500, FT_CURVE_TAG_CUBIC);
  f.Point(2000, 0, FT_CURVE_TAG_ON);
  f.EndContour();
  const FT_Outline outline = f.Outline();
  const glm::dvec2 p0(0, 0), p1(0, 1.5), p2(2, 1.5), p3(2, 0);
  const double flatness = 0.002;
  const auto contours = text::FlattenOutline(outline, 1.0 / 1000.0, flatness);
  ASSERT_EQ(contours.size(), 1u);
  // Guards against a coarse polyline.
  EXPECT_GT(contours[0].size(), 8u);
  EXPECT_LE(LargestStray(contours[0], [&](double t) { return Cubic(p0, p1, p2, p3, t); }),
            flatness);
}

TEST(OutlineFlattener, DropsRepeatedPointsAndTheClosingDuplicate) {
  TOutlineFixture f;
  // Six points, two of them redundant: the second repeats the first, and the last returns to the
  // start. The four corners remain.
  for (auto [x, y] : {std::pair{0L, 0L}, {0L, 0L}, {10L, 0L}, {10L, 10L}, {0L, 10L}, {0L, 0L}}) {
    f.Point(x, y, FT_CURVE_TAG_ON);
  }
  f.EndContour();
  const FT_Outline outline = f.Outline();
  const auto contours = text::FlattenOutline(outline, 1.0, 0.1);
  ASSERT_EQ(contours.size(), 1u);
  EXPECT_EQ(contours[0].size(), 4u);
}

}  // namespace
}  // namespace texttest
