#include "text/glyph_mesh.h"

#include <deque>
#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "platform/assert.h"
#include "platform/gl.h"

namespace text {
namespace {

// What the tessellator's callbacks write into.
struct TTessOutput {
  std::vector<glm::vec2> triangles;
  std::deque<glm::dvec3> extraVertices;  // stable addresses for the vertices it makes up
  GLenum error = 0;
};

void GLAPIENTRY OnVertex(void* vertex, void* data) {
  const auto* v = static_cast<const glm::dvec3*>(vertex);
  static_cast<TTessOutput*>(data)->triangles.emplace_back(v->x, v->y);
}

// Registering an edge-flag callback makes the tessellator hand out independent triangles only,
// never fans or strips.
void GLAPIENTRY OnEdgeFlag(GLboolean /*flag*/, void* /*data*/) {}

void GLAPIENTRY OnCombine(GLdouble coords[3], void* /*vertices*/[4], GLfloat /*weights*/[4],
                          void** out, void* data) {
  auto& extra = static_cast<TTessOutput*>(data)->extraVertices;
  extra.emplace_back(coords[0], coords[1], coords[2]);
  *out = &extra.back();
}

void GLAPIENTRY OnError(GLenum error, void* data) {
  static_cast<TTessOutput*>(data)->error = error;
}

struct TTessDeleter {
  void operator()(GLUtesselator* tess) const { gluDeleteTess(tess); }
};

// The signed area of a triangle list: negative when the tessellator wound them clockwise.
double TotalArea(const std::vector<glm::vec2>& triangles) {
  double twice = 0.0;
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const glm::dvec2 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    twice += (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  }
  return twice * 0.5;
}

}  // namespace

TGlyphMesh TessellateGlyph(std::vector<TFlatContour> contours) {
  TGlyphMesh mesh;
  double area = 0.0;
  for (const TFlatContour& c : contours) area += SignedArea(c);
  mesh.InkOnLeft = area >= 0.0;
  mesh.Contours = std::move(contours);
  if (mesh.Contours.empty()) return mesh;

  std::unique_ptr<GLUtesselator, TTessDeleter> tess(gluNewTess());
  INTRO_ASSERT(tess != nullptr, "TessellateGlyph: GLU could not make a tessellator");
  using Callback = platform::TGLUCallback;
  gluTessCallback(tess.get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(&OnVertex));
  gluTessCallback(tess.get(), GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(&OnEdgeFlag));
  gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&OnCombine));
  gluTessCallback(tess.get(), GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&OnError));
  gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
  gluTessNormal(tess.get(), 0.0, 0.0, 1.0);

  TTessOutput out;
  std::vector<std::vector<glm::dvec3>> input;  // the tessellator keeps pointers to these
  input.reserve(mesh.Contours.size());
  gluTessBeginPolygon(tess.get(), &out);
  for (const TFlatContour& contour : mesh.Contours) {
    auto& points = input.emplace_back();
    points.reserve(contour.size());
    gluTessBeginContour(tess.get());
    for (const glm::dvec2& p : contour) {
      points.emplace_back(p.x, p.y, 0.0);
      gluTessVertex(tess.get(), &points.back().x, &points.back());
    }
    gluTessEndContour(tess.get());
  }
  gluTessEndPolygon(tess.get());
  INTRO_ASSERT(out.error == 0, std::string("TessellateGlyph: GLU tessellation failed: ") +
                                   reinterpret_cast<const char*>(gluErrorString(out.error)));
  // The face must look at +z whatever way round the tessellator chose to wind it.
  if (TotalArea(out.triangles) < 0.0) {
    for (std::size_t i = 0; i + 2 < out.triangles.size(); i += 3) {
      std::swap(out.triangles[i + 1], out.triangles[i + 2]);
    }
  }
  mesh.FaceTriangles = std::move(out.triangles);
  return mesh;
}

glm::vec2 WallNormal(glm::vec2 a, glm::vec2 b, bool inkOnLeft) {
  const glm::vec2 d = b - a;
  // The right-hand normal when the ink lies to the left of travel, else the left-hand one.
  const glm::vec2 normal = inkOnLeft ? glm::vec2(d.y, -d.x) : glm::vec2(-d.y, d.x);
  return normal / std::max(glm::length(normal), 1e-12f);
}

namespace {

void EmitFace(const std::vector<glm::vec2>& triangles, float z, bool facingFront) {
  glBegin(GL_TRIANGLES);
  glNormal3f(0.0f, 0.0f, facingFront ? 1.0f : -1.0f);
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    // Reversed for the back face, so that it too winds counter-clockwise seen from outside.
    const glm::vec2& second = triangles[facingFront ? i + 1 : i + 2];
    const glm::vec2& third = triangles[facingFront ? i + 2 : i + 1];
    glVertex3f(triangles[i].x, triangles[i].y, z);
    glVertex3f(second.x, second.y, z);
    glVertex3f(third.x, third.y, z);
  }
  glEnd();
}

void EmitWalls(const TGlyphMesh& mesh, float extrusion) {
  // Triangles rather than quads: Mesa's software driver has crashed replaying glyph lists in
  // feedback mode (which tests use to measure glyphs) with quad walls between triangle faces.
  glBegin(GL_TRIANGLES);
  for (const TFlatContour& contour : mesh.Contours) {
    for (std::size_t i = 0, n = contour.size(); i < n; ++i) {
      const glm::vec2 a(contour[i]);
      const glm::vec2 b(contour[(i + 1) % n]);
      const glm::vec2 normal = WallNormal(a, b, mesh.InkOnLeft);
      glNormal3f(normal.x, normal.y, 0.0f);
      // Corners counter-clockwise seen from outside the wall.
      const glm::vec3 corners[4] = {
          {a.x, a.y, 0.0f},
          mesh.InkOnLeft ? glm::vec3(a.x, a.y, -extrusion) : glm::vec3(b.x, b.y, 0.0f),
          {b.x, b.y, -extrusion},
          mesh.InkOnLeft ? glm::vec3(b.x, b.y, 0.0f) : glm::vec3(a.x, a.y, -extrusion)};
      for (int k : {0, 1, 2, 0, 2, 3}) glVertex3f(corners[k].x, corners[k].y, corners[k].z);
    }
  }
  glEnd();
}

}  // namespace

void EmitGlyphMesh(const TGlyphMesh& mesh, float extrusion) {
  if (mesh.FaceTriangles.empty()) return;
  // Back to front as seen from the front: the scene draws without a depth test, so the last
  // drawn wins, and the letter face must not be painted over by its own back and walls.
  if (extrusion > 0.0f) {
    EmitFace(mesh.FaceTriangles, -extrusion, false);
    EmitWalls(mesh, extrusion);
  }
  EmitFace(mesh.FaceTriangles, 0.0f, true);
}

}  // namespace text
