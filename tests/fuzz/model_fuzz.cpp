// 3DS models from outside bytes: our chunk checks and the importer behind them. A model is
// refused with a ResourceError naming it, or read into meshes whose every number is finite
// and whose every index names one of its vertices. Leaks and over-allocation inside the
// importer show through the sanitizers.

#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz_check.h"
#include "platform/mesh_3ds.h"
#include "platform/resources.h"

namespace {

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    for (const platform::TMeshObject& mesh : platform::Read3DS("fuzz", std::span(data, size))) {
      fuzz::Check(mesh.Indices.size() % 3 == 0, "a mesh of broken triangles");
      for (std::uint32_t index : mesh.Indices) {
        fuzz::Check(index < mesh.Positions.size(), "an index past the mesh's vertices");
      }
      for (const glm::vec3& p : mesh.Positions) fuzz::Check(Finite(p), "a vertex not finite");
      for (const glm::vec3& n : mesh.Normals) fuzz::Check(Finite(n), "a normal not finite");
      for (const glm::vec2& t : mesh.TexCoords) {
        fuzz::Check(std::isfinite(t.x) && std::isfinite(t.y), "a texture coordinate not finite");
      }
    }
  } catch (const platform::ResourceError& e) {
    fuzz::Check(std::string(e.what()).find("model \"fuzz\"") != std::string::npos,
                "an error that does not name the model: " + std::string(e.what()));
  }
  return 0;
}
