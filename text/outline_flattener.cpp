#include "text/outline_flattener.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/assert.h"

namespace text {
namespace {

// Deep enough for any arc of a sensible glyph at any flatness we accept; guards against a
// degenerate curve (NaN, huge coordinates) recursing forever.
constexpr int kMaxDepth = 16;

class TFlattener {
 public:
  TFlattener(double scale, double flatness) : scale_(scale), flatness_(flatness) {}

  std::vector<TFlatContour> Run(const FT_Outline& outline) {
    FT_Outline_Funcs funcs{};
    funcs.move_to = &MoveTo;
    funcs.line_to = &LineTo;
    funcs.conic_to = &ConicTo;
    funcs.cubic_to = &CubicTo;
    // FT_Outline_Decompose takes a non-const outline but does not change it.
    const FT_Error error = FT_Outline_Decompose(const_cast<FT_Outline*>(&outline), &funcs, this);
    INTRO_ASSERT(error == 0, "FlattenOutline: FreeType could not walk the outline");
    CloseContour();
    return std::move(contours_);
  }

 private:
  static TFlattener& Self(void* user) { return *static_cast<TFlattener*>(user); }
  glm::dvec2 Point(const FT_Vector* v) const {
    return glm::dvec2(static_cast<double>(v->x), static_cast<double>(v->y)) * scale_;
  }

  static int MoveTo(const FT_Vector* to, void* user) {
    TFlattener& self = Self(user);
    self.CloseContour();
    self.current_.push_back(self.Point(to));
    return 0;
  }
  static int LineTo(const FT_Vector* to, void* user) {
    TFlattener& self = Self(user);
    self.Add(self.Point(to));
    return 0;
  }
  static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    TFlattener& self = Self(user);
    self.Conic(self.current_.back(), self.Point(control), self.Point(to), 0);
    return 0;
  }
  static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    TFlattener& self = Self(user);
    self.Cubic(self.current_.back(), self.Point(c1), self.Point(c2), self.Point(to), 0);
    return 0;
  }

  // The arc lies within |p0 - 2 p1 + p2| / 4 of its chord.
  void Conic(glm::dvec2 p0, glm::dvec2 p1, glm::dvec2 p2, int depth) {
    if (depth >= kMaxDepth || glm::length(p0 - 2.0 * p1 + p2) * 0.25 <= flatness_) {
      Add(p2);
      return;
    }
    const glm::dvec2 a = (p0 + p1) * 0.5, b = (p1 + p2) * 0.5, mid = (a + b) * 0.5;
    Conic(p0, a, mid, depth + 1);
    Conic(mid, b, p2, depth + 1);
  }

  // The arc lies within 3/4 of the larger second difference of its control polygon.
  void Cubic(glm::dvec2 p0, glm::dvec2 p1, glm::dvec2 p2, glm::dvec2 p3, int depth) {
    const double bend = std::max(glm::length(p0 - 2.0 * p1 + p2), glm::length(p1 - 2.0 * p2 + p3));
    if (depth >= kMaxDepth || bend * 0.75 <= flatness_) {
      Add(p3);
      return;
    }
    const glm::dvec2 a = (p0 + p1) * 0.5, b = (p1 + p2) * 0.5, c = (p2 + p3) * 0.5;
    const glm::dvec2 ab = (a + b) * 0.5, bc = (b + c) * 0.5, mid = (ab + bc) * 0.5;
    Cubic(p0, a, ab, mid, depth + 1);
    Cubic(mid, bc, c, p3, depth + 1);
  }

  // Repeated points would give side walls of no length and no normal.
  void Add(glm::dvec2 p) {
    if (current_.empty() || current_.back() != p) current_.push_back(p);
  }

  void CloseContour() {
    if (current_.size() > 1 && current_.back() == current_.front()) current_.pop_back();
    if (current_.size() >= 3) contours_.push_back(std::move(current_));
    current_.clear();
  }

  double scale_;
  double flatness_;
  TFlatContour current_;
  std::vector<TFlatContour> contours_;
};

}  // namespace

std::vector<TFlatContour> FlattenOutline(const FT_Outline& outline, double scale, double flatness) {
  INTRO_ASSERT(flatness > 0.0, "FlattenOutline: flatness must be > 0");
  return TFlattener(scale, flatness).Run(outline);
}

double SignedArea(const TFlatContour& contour) {
  double twice = 0.0;
  for (std::size_t i = 0, n = contour.size(); i < n; ++i) {
    const glm::dvec2& a = contour[i];
    const glm::dvec2& b = contour[(i + 1) % n];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice * 0.5;
}

}  // namespace text
