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

// What the importer is given of a 3DS file: only the chunks meshes are made from (objects,
// materials, the object nodes of the keyframer), each checked in full against its chunk,
// counts against the bytes and the vertices, numbers for being finite; cameras, lights and
// anything else are left out. Throws ResourceError naming the resource and the fault.
std::vector<std::uint8_t> Check3DS(std::string_view resourceName,
                                   std::span<const std::uint8_t> bytes);

// The file's meshes in their own coordinates, with smooth normals, read from Check3DS's
// copy. Throws ResourceError naming the resource and what is wrong.
std::vector<TMeshObject> Read3DS(std::string_view resourceName,
                                 std::span<const std::uint8_t> bytes);

}  // namespace platform
