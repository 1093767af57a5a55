#include "fish_model.h"

#include <cmath>
#include <numbers>

#include "check.h"
#include "fish_anatomy.h"

namespace assetgen {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Around the body from the back over the left flank, the belly and the right flank back to the
// back, where the texture's seam runs.
constexpr int kSegmentsAround = 40;
constexpr int kHeadRings = 20;  // the first is the lip of the open mouth
constexpr int kBodyRings = 49;
constexpr int kEyeSegments = 28;
constexpr int kEyeRings = 4;
constexpr float kEyeCapAngle = 65.0f * kPi / 180.0f;
constexpr float kFinThickness = 0.0012f;
constexpr float kRibbonLift = 0.0003f;
// The artwork's budget, which the model is built to meet exactly.
constexpr std::size_t kTotalVertices = 4305;
constexpr std::size_t kTotalFaces = 7204;

std::uint16_t AddVertex(TMesh& mesh, glm::vec3 position, glm::vec2 texCoord) {
  Check(mesh.Positions.size() < 65535, mesh.Name + ": too many vertices for the file format");
  mesh.Positions.push_back(position);
  mesh.TexCoords.push_back(texCoord);
  return static_cast<std::uint16_t>(mesh.Positions.size() - 1);
}

// Adds the triangle wound so that its front faces `outward`.
void AddFacing(TMesh& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c, glm::vec3 outward) {
  const glm::vec3 n =
      glm::cross(mesh.Positions[b] - mesh.Positions[a], mesh.Positions[c] - mesh.Positions[a]);
  if (glm::dot(n, outward) >= 0) {
    mesh.Faces.push_back({a, b, c});
  } else {
    mesh.Faces.push_back({a, c, b});
  }
}

glm::vec3 Centroid(const TMesh& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c) {
  return (mesh.Positions[a] + mesh.Positions[b] + mesh.Positions[c]) / 3.0f;
}

// One ring of skin at u. Its first and last vertices both lie on the back, one at each edge
// of the texture.
std::vector<std::uint16_t> AddRing(TMesh& mesh, float u, const TAtlasRegion& region, float s) {
  std::vector<std::uint16_t> ring;
  for (int j = 0; j <= kSegmentsAround; ++j) {
    const float t = static_cast<float>(j) / kSegmentsAround;
    ring.push_back(AddVertex(mesh, BodySurface(u, 2 * kPi * t), RegionUV(region, {s, t})));
  }
  return ring;
}

void StitchRings(TMesh& mesh, const std::vector<std::uint16_t>& front,
                 const std::vector<std::uint16_t>& back, float u) {
  const glm::vec3 axis(BodyX(u), BodySectionAt(u).Centre(), 0);
  for (int j = 0; j < kSegmentsAround; ++j) {
    const std::uint16_t a = front[j], b = front[j + 1], c = back[j], d = back[j + 1];
    AddFacing(mesh, a, c, b, Centroid(mesh, a, c, b) - axis);
    AddFacing(mesh, b, c, d, Centroid(mesh, b, c, d) - axis);
  }
}

TMesh BuildHead() {
  TMesh mesh{"object2", {}, {}, {}};
  std::vector<std::uint16_t> previous;
  float previousU = 0;
  for (int i = 1; i <= kHeadRings; ++i) {
    // Rings crowd towards the snout, where the head curves most.
    const float u = kHeadEnd * std::pow(static_cast<float>(i) / kHeadRings, 1.25f);
    const std::vector<std::uint16_t> ring = AddRing(mesh, u, kHeadSkin, u / kHeadEnd);
    if (!previous.empty()) StitchRings(mesh, previous, ring, (previousU + u) / 2);
    previous = ring;
    previousU = u;
  }
  return mesh;
}

TMesh BuildBody() {
  TMesh mesh{"object", {}, {}, {}};
  std::vector<std::uint16_t> previous;
  float previousU = 0;
  for (int i = 0; i < kBodyRings; ++i) {
    const float s = static_cast<float>(i) / (kBodyRings - 1);
    const float u = kHeadEnd + (kPeduncle - kHeadEnd) * s;
    const std::vector<std::uint16_t> ring = AddRing(mesh, u, kBodySkin, s);
    if (!previous.empty()) StitchRings(mesh, previous, ring, (previousU + u) / 2);
    previous = ring;
    previousU = u;
  }
  return mesh;
}

// The membrane as two sheets a fin's thickness apart. On the spiny fins each ray is also a
// narrow ribbon standing just proud of either sheet, so the rays catch the light.
TMesh BuildFin(const char* name, TFin::TKind kind, bool mirror) {
  const TFin fin = MakeFin(kind, mirror);
  TMesh mesh{name, {}, {}, {}};
  const glm::vec3 normal = fin.Normal();
  const int columns = fin.Rays, rows = fin.CellsAlongRays + 1;
  for (int side = 0; side < 2; ++side) {
    const glm::vec3 facing = side == 0 ? normal : -normal;
    const std::size_t first = mesh.Positions.size();
    for (int i = 0; i < rows; ++i) {
      for (int j = 0; j < columns; ++j) {
        const float a = static_cast<float>(i) / (rows - 1),
                    b = static_cast<float>(j) / (columns - 1);
        AddVertex(mesh, fin.Point(a, b) + facing * (kFinThickness / 2),
                  RegionUV(fin.Region, fin.RegionLocal(a, b)));
      }
    }
    const auto v = [&](int r, int c) {
      return static_cast<std::uint16_t>(first + r * columns + c);
    };
    for (int i = 0; i + 1 < rows; ++i) {
      for (int j = 0; j + 1 < columns; ++j) {
        AddFacing(mesh, v(i, j), v(i + 1, j), v(i, j + 1), facing);
        AddFacing(mesh, v(i, j + 1), v(i + 1, j), v(i + 1, j + 1), facing);
      }
    }
  }
  if (fin.RibbonWidth <= 0) return mesh;
  // The ribbon follows the membrane's own coordinates, so its texture lies on it exactly as
  // on the membrane below: the painted ray and a sliver either side.
  const float halfWidth = fin.RibbonWidth / 2 / (columns - 1);
  for (int side = 0; side < 2; ++side) {
    const glm::vec3 facing = side == 0 ? normal : -normal;
    for (int j = 0; j < columns; ++j) {
      const float b = static_cast<float>(j) / (columns - 1);
      const auto corner = [&](float a, float sign) {
        const float edge = b + sign * halfWidth;
        const glm::vec3 p = fin.Point(a, edge) + facing * (kFinThickness / 2 + kRibbonLift);
        return AddVertex(mesh, p, RegionUV(fin.Region, fin.RegionLocal(a, edge)));
      };
      const std::uint16_t r0 = corner(0, -1), r1 = corner(0, 1), t0 = corner(1, -1),
                          t1 = corner(1, 1);
      AddFacing(mesh, r0, t0, r1, facing);
      AddFacing(mesh, r1, t0, t1, facing);
    }
  }
  return mesh;
}

// A low dome standing out of the head, mapped flat onto the painted eye.
TMesh BuildEye(const char* name, bool mirror) {
  const TEyePlacement eye = EyePlacement(mirror);
  TMesh mesh{name, {}, {}, {}};
  const glm::vec3 up = glm::normalize(glm::cross(eye.Normal, glm::vec3(1, 0, 0)));
  const glm::vec3 forward = glm::normalize(glm::cross(up, eye.Normal));
  const float r = eye.Radius;
  const glm::vec3 base = eye.Centre + eye.Normal * 0.0015f;
  auto point = [&](float phi, float alpha) {
    return base + eye.Normal * (r * std::cos(phi) - r * std::cos(kEyeCapAngle)) +
           (forward * std::cos(alpha) + up * std::sin(alpha)) * (r * std::sin(phi));
  };
  auto local = [&](float phi, float alpha) {
    const float k = 0.5f * std::sin(phi) / std::sin(kEyeCapAngle);
    // Seen from outside the left eye, forward (towards the snout) is picture-left.
    return glm::vec2(0.5f - k * std::cos(alpha) * (mirror ? -1.0f : 1.0f),
                     0.5f - k * std::sin(alpha));
  };
  const std::uint16_t apex = AddVertex(mesh, point(0, 0), RegionUV(kEye, local(0, 0)));
  for (int ring = 1; ring <= kEyeRings; ++ring) {
    const float phi = kEyeCapAngle * ring / kEyeRings;
    for (int s = 0; s < kEyeSegments; ++s) {
      const float alpha = 2 * kPi * s / kEyeSegments;
      AddVertex(mesh, point(phi, alpha), RegionUV(kEye, local(phi, alpha)));
    }
  }
  const glm::vec3 sphereCentre = base - eye.Normal * (r * std::cos(kEyeCapAngle));
  const auto v = [&](int ring, int s) {
    return static_cast<std::uint16_t>(1 + (ring - 1) * kEyeSegments + s % kEyeSegments);
  };
  for (int s = 0; s < kEyeSegments; ++s) {
    AddFacing(mesh, apex, v(1, s), v(1, s + 1),
              Centroid(mesh, apex, v(1, s), v(1, s + 1)) - sphereCentre);
  }
  for (int ring = 1; ring < kEyeRings; ++ring) {
    for (int s = 0; s < kEyeSegments; ++s) {
      AddFacing(mesh, v(ring, s), v(ring + 1, s), v(ring, s + 1),
                Centroid(mesh, v(ring, s), v(ring + 1, s), v(ring, s + 1)) - sphereCentre);
      AddFacing(mesh, v(ring, s + 1), v(ring + 1, s), v(ring + 1, s + 1),
                Centroid(mesh, v(ring, s + 1), v(ring + 1, s), v(ring + 1, s + 1)) - sphereCentre);
    }
  }
  return mesh;
}

}  // namespace

std::vector<TMesh> BuildFishModel() {
  std::vector<TMesh> meshes{
      BuildBody(),
      BuildHead(),
      BuildFin("object3", TFin::TKind::Tail, false),
      BuildFin("object4", TFin::TKind::Dorsal, false),
      BuildFin("object5", TFin::TKind::Anal, false),
      BuildFin("object6", TFin::TKind::Pectoral, false),
      BuildFin("object7", TFin::TKind::Pectoral, true),
      BuildFin("object8", TFin::TKind::Pelvic, false),
      BuildFin("object9", TFin::TKind::Pelvic, true),
      BuildEye("object10", false),
      BuildEye("object11", true),
  };
  // Centre the fish's box on the origin, where the scene spins it.
  glm::vec3 low(1e9f), high(-1e9f);
  for (const TMesh& m : meshes) {
    for (const glm::vec3& p : m.Positions) {
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
  }
  const glm::vec3 centre = (low + high) / 2.0f;
  for (TMesh& m : meshes) {
    for (glm::vec3& p : m.Positions) p -= centre;
  }
  std::size_t vertices = 0, faces = 0;
  for (const TMesh& m : meshes) {
    vertices += m.Positions.size();
    faces += m.Faces.size();
  }
  Check(vertices == kTotalVertices && faces == kTotalFaces,
        "fish has " + std::to_string(vertices) + " vertices and " + std::to_string(faces) +
            " faces; the model is meant to have " + std::to_string(kTotalVertices) + " and " +
            std::to_string(kTotalFaces));
  return meshes;
}

}  // namespace assetgen
