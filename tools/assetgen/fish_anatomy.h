#pragma once
// The shape of the red snapper, shared by the model (which builds its meshes from it) and the
// texture atlas (which paints the fins where the model's texture coordinates put them).
//
// Model space: the fish is 0.5 units long on the x axis, snout at +x, back up (+y), left
// flank towards +z. Positions along the fish are given as u, 0 at the snout and 1 at the tip
// of the tail.

#include <vector>

#include <glm/glm.hpp>

#include "atlas_layout.h"

namespace assetgen {

inline constexpr float kFishLength = 0.5f;
inline constexpr float kHeadEnd = 0.27f;   // the gill cover's edge: head and body meet here
inline constexpr float kPeduncle = 0.84f;  // the narrow root of the tail

float BodyX(float u);

struct TBodySection {
  float Top;
  float Bottom;
  float HalfWidth;
  float Centre() const { return (Top + Bottom) / 2; }
  float HalfHeight() const { return (Top - Bottom) / 2; }
};
TBodySection BodySectionAt(float u);

// A point on the skin; theta is 0 along the back, pi along the belly, and the left flank
// (z > 0) lies between.
glm::vec3 BodySurface(float u, float theta);

// A fin: a membrane spanned by straight rays. Each point of it is addressed by (a, b): a runs
// along a ray from its root (0) to its tip (1), b across the rays from the first (0) to the
// last (1). The fin is modelled flat in its own plane, then placed on the body; its texture
// coordinates are that flat shape projected into its atlas region.
struct TFin {
  TAtlasRegion Region;
  int Rays = 0;
  int CellsAlongRays = 0;
  // Width of the raised ribbon along each ray, as a fraction of the ray spacing; 0 where the
  // rays are only painted.
  float RibbonWidth = 0;
  glm::vec3 Origin{0};
  glm::vec3 AxisX{1, 0, 0};
  glm::vec3 AxisY{0, 1, 0};
  float Ruffle = 0;     // depth of the pleats between the rays
  bool Mirror = false;  // the right-hand twin of a paired fin: z negated

  glm::vec2 Flat(float a, float b) const;
  glm::vec3 Point(float a, float b) const;
  glm::vec3 Normal() const;
  // The local coordinate in Region of the point (a, b).
  glm::vec2 RegionLocal(float a, float b) const;

  enum class TKind { Tail, Dorsal, Anal, Pectoral, Pelvic } Kind = TKind::Tail;

 private:
  friend TFin MakeFin(TKind kind, bool mirror);
  glm::vec2 FlatMin{0};
  glm::vec2 FlatMax{1};
};

TFin MakeFin(TFin::TKind kind, bool mirror);

// Where an eye sits on the head, and which way it looks.
struct TEyePlacement {
  glm::vec3 Centre;
  glm::vec3 Normal;
  float Radius;
};
TEyePlacement EyePlacement(bool mirror);

}  // namespace assetgen
