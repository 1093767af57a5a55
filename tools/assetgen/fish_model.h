#pragma once
// The red snapper as eleven textured triangle meshes: body, head, tail, dorsal and anal fins,
// the paired pectoral and pelvic fins, and the eyes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace assetgen {

struct TMesh {
  std::string Name;
  std::vector<glm::vec3> Positions;
  std::vector<glm::vec2> TexCoords;
  std::vector<std::array<std::uint16_t, 3>> Faces;  // counter-clockwise seen from outside
};

std::vector<TMesh> BuildFishModel();

}  // namespace assetgen
