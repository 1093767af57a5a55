#include "platform/mesh_3ds.h"

#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <assimp/Importer.hpp>
#include <functional>
#include <string>

#include "platform/resources.h"

namespace platform {
namespace {

constexpr std::uint16_t kMainChunk = 0x4D4D;
constexpr std::size_t kChunkHeader = 6;

[[noreturn]] void Fail(std::string_view name, const std::string& what) {
  throw ResourceError("model \"" + std::string(name) + "\": " + what);
}

// The importer accepts some cut files silently; the chunk sizes tell them apart.
void CheckChunks(std::string_view name, std::span<const std::uint8_t> b) {
  if (b.size() < kChunkHeader) Fail(name, "too short for a 3DS file");
  const std::uint16_t id = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
  const std::uint32_t size = b[2] | (b[3] << 8) | (b[4] << 16) | (static_cast<std::uint32_t>(b[5]) << 24);
  if (id != kMainChunk) Fail(name, "not a 3DS file (main chunk is not 0x4D4D)");
  if (size != b.size()) {
    Fail(name, "truncated or padded: the main chunk says " + std::to_string(size) +
                   " bytes, the file has " + std::to_string(b.size()));
  }
  // Every chunk inside must fit inside its parent.
  std::function<void(std::size_t, std::size_t)> walk = [&](std::size_t begin, std::size_t end) {
    std::size_t at = begin;
    while (at + kChunkHeader <= end) {
      const std::uint32_t chunkSize = b[at + 2] | (b[at + 3] << 8) | (b[at + 4] << 16) |
                                      (static_cast<std::uint32_t>(b[at + 5]) << 24);
      if (chunkSize < kChunkHeader || chunkSize > end - at) {
        Fail(name, "chunk at byte " + std::to_string(at) + " runs past its parent");
      }
      at += chunkSize;
    }
  };
  walk(kChunkHeader, b.size());
}

}  // namespace

std::vector<TMeshObject> Read3DS(std::string_view resourceName,
                                 std::span<const std::uint8_t> bytes) {
  CheckChunks(resourceName, bytes);
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFileFromMemory(
      bytes.data(), bytes.size(),
      aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_JoinIdenticalVertices, "3ds");
  if (!scene || !scene->mRootNode) {
    Fail(resourceName, std::string("cannot read: ") + importer.GetErrorString());
  }
  std::vector<TMeshObject> meshes;
  for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
    const aiMesh* in = scene->mMeshes[m];
    TMeshObject out;
    out.Name = in->mName.C_Str();
    for (unsigned v = 0; v < in->mNumVertices; ++v) {
      out.Positions.emplace_back(in->mVertices[v].x, in->mVertices[v].y, in->mVertices[v].z);
      if (in->HasNormals()) {
        out.Normals.emplace_back(in->mNormals[v].x, in->mNormals[v].y, in->mNormals[v].z);
      }
      if (in->HasTextureCoords(0)) {
        out.TexCoords.emplace_back(in->mTextureCoords[0][v].x, in->mTextureCoords[0][v].y);
      }
    }
    for (unsigned f = 0; f < in->mNumFaces; ++f) {
      const aiFace& face = in->mFaces[f];
      if (face.mNumIndices != 3) continue;
      out.Indices.insert(out.Indices.end(), face.mIndices, face.mIndices + 3);
    }
    meshes.push_back(std::move(out));
  }
  return meshes;
}

}  // namespace platform
