#pragma once
// Triangle meshes read from a 3DS model file.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

struct TMeshObject {
  std::string Name;
  std::vector<glm::vec3> Positions;
  std::vector<glm::vec3> Normals;
  std::vector<glm::vec2> TexCoords;
  std::vector<std::uint32_t> Indices;  // triangles
};

// The file's meshes in their own coordinates, with smooth normals. Throws ResourceError
// naming the resource and what is wrong.
std::vector<TMeshObject> Read3DS(std::string_view resourceName,
                                 std::span<const std::uint8_t> bytes);

}  // namespace platform
