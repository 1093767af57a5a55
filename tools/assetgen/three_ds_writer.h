#pragma once
// Writes meshes as a 3DS file: the editor section (material and triangle meshes) and a
// keyframer section with one node per mesh.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fish_model.h"

namespace assetgen {

struct TThreeDsScene {
  std::vector<TMesh> Meshes;
  std::string MaterialName;
  std::string TextureFile;  // named by the material; the file itself need not exist
};

// Encodes the scene at exactly `fileSize` bytes. The first mesh is the root of the keyframer
// hierarchy and the others hang from it, so the whole fish moves as one. The room left over
// after the geometry becomes the keyframes of a slow swimming loop; a size that no whole
// number of keys can fill is a programming error.
std::vector<std::uint8_t> EncodeThreeDs(const TThreeDsScene& scene, std::size_t fileSize);

}  // namespace assetgen
