#pragma once
// A glyph as solid geometry: its filled face (triangles from GLU's tessellator) and, for an
// extruded glyph, the walls along every contour and a back face.

#include <vector>

#include <glm/vec2.hpp>

#include "text/outline_flattener.h"

namespace text {

struct TGlyphMesh {
  // Three points per triangle, each counter-clockwise seen from +z.
  std::vector<glm::vec2> FaceTriangles;
  // The contours as given; a wall runs along every edge.
  std::vector<TFlatContour> Contours;
  // Which side of a contour's travel the ink lies on. TrueType outlines run clockwise around
  // their ink (ink on the right), CFF ones counter-clockwise (ink on the left).
  bool InkOnLeft = true;
};

// Fills the contours by the non-zero winding rule, which both TrueType and CFF fonts use.
TGlyphMesh TessellateGlyph(std::vector<TFlatContour> contours);

// The unit normal of the wall along the edge a -> b, pointing away from the ink.
glm::vec2 WallNormal(glm::vec2 a, glm::vec2 b, bool inkOnLeft);

// Emits the face at z = 0 facing +z and, when `extrusion` > 0, walls down to z = -extrusion
// with outward normals and a back face there facing -z; the front face comes last. Plain GL
// immediate mode, so it can be compiled into a display list.
void EmitGlyphMesh(const TGlyphMesh& mesh, float extrusion);

}  // namespace text
