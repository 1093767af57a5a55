#include "platform/mesh_3ds.h"

#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <assimp/Importer.hpp>
#include <cstdio>
#include <string>

#include "platform/resources.h"

namespace platform {
namespace {

constexpr std::size_t kChunkHeader = 6;
constexpr std::uint16_t kMain = 0x4D4D;

// How a chunk's body is laid out, as far as checking its size needs to know.
enum class TBody {
  Opaque,                  // data this reader leaves to the importer
  Children,                // nothing but sub-chunks
  NameThenChildren,        // a zero-terminated name, then sub-chunks (a named object)
  FacesThenChildren,       // a face count, 8 bytes per face, then sub-chunks
  CountedRecords,          // a 16-bit count, then that many records of a fixed size
  NameThenCountedRecords,  // a name, a 16-bit count, then the records (a face material group)
};

struct TChunkKind {
  const char* What;
  TBody Body;
  std::size_t RecordSize;
};

TChunkKind KindOf(std::uint16_t id) {
  switch (id) {
    case 0x4D4D:
      return {"main", TBody::Children, 0};
    case 0x3D3D:
      return {"editor", TBody::Children, 0};
    case 0x4000:
      return {"object", TBody::NameThenChildren, 0};
    case 0x4100:
      return {"triangle mesh", TBody::Children, 0};
    case 0x4110:
      return {"vertex list", TBody::CountedRecords, 12};
    case 0x4120:
      return {"face list", TBody::FacesThenChildren, 8};
    case 0x4130:
      return {"face material group", TBody::NameThenCountedRecords, 2};
    case 0x4140:
      return {"texture coordinates", TBody::CountedRecords, 8};
    case 0xAFFF:
      return {"material", TBody::Children, 0};
    case 0xB000:
      return {"keyframer", TBody::Children, 0};
    default:
      break;
  }
  // A material's colours and percentages, its texture maps, and keyframer nodes hold only
  // sub-chunks.
  const bool materialValue = id == 0xA010 || id == 0xA020 || id == 0xA030 || id == 0xA040 ||
                             id == 0xA041 || id == 0xA050 || id == 0xA052 || id == 0xA053 ||
                             id == 0xA084;
  const bool textureMap = (id >= 0xA200 && id <= 0xA2FF) || (id >= 0xA33A && id <= 0xA34F);
  if (materialValue || textureMap || (id >= 0xB001 && id <= 0xB007)) {
    return {"container", TBody::Children, 0};
  }
  return {"data", TBody::Opaque, 0};
}

std::string Hex(std::uint16_t id) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", id);
  return text;
}

class TChunkChecker {
 public:
  TChunkChecker(std::string_view name, std::span<const std::uint8_t> bytes)
      : Name(name), Bytes(bytes) {}

  void CheckFile() {
    if (Bytes.size() < kChunkHeader) Fail("too short for a 3DS file: " + Size(Bytes.size()));
    if (U16(0) != kMain) Fail("not a 3DS file: the first chunk is " + Hex(U16(0)) + ", not 0x4D4D");
    if (U32(2) != Bytes.size()) {
      Fail("truncated or padded: the main chunk says " + Size(U32(2)) + ", the file has " +
           Size(Bytes.size()));
    }
    CheckChildren(kChunkHeader, Bytes.size(), 0);
  }

 private:
  static constexpr int kDeepest = 16;

  [[noreturn]] void Fail(const std::string& what) const {
    throw ResourceError("model \"" + std::string(Name) + "\": " + what);
  }
  static std::string Size(std::size_t n) { return std::to_string(n) + " bytes"; }
  std::uint16_t U16(std::size_t at) const {
    return static_cast<std::uint16_t>(Bytes[at] | (Bytes[at + 1] << 8));
  }
  std::uint32_t U32(std::size_t at) const {
    return Bytes[at] | (Bytes[at + 1] << 8) | (Bytes[at + 2] << 16) |
           (static_cast<std::uint32_t>(Bytes[at + 3]) << 24);
  }

  void CheckChildren(std::size_t begin, std::size_t end, int depth) {
    if (depth > kDeepest) Fail("chunks nested deeper than " + std::to_string(kDeepest));
    std::size_t at = begin;
    while (at < end) {
      if (end - at < kChunkHeader) {
        Fail(Size(end - at) + " left over at byte " + std::to_string(at) +
             ", too few for a chunk header");
      }
      const std::uint16_t id = U16(at);
      const std::uint32_t size = U32(at + 2);
      const TChunkKind kind = KindOf(id);
      const std::string where =
          "chunk " + Hex(id) + " (" + kind.What + ") at byte " + std::to_string(at);
      if (size < kChunkHeader || size > end - at) {
        Fail(where + " is " + Size(size) + " long, which runs past its parent's end at byte " +
             std::to_string(end));
      }
      CheckBody(kind, where, at + kChunkHeader, at + size, depth);
      at += size;
    }
  }

  void CheckBody(const TChunkKind& kind, const std::string& where, std::size_t begin,
                 std::size_t end, int depth) {
    std::size_t at = begin;
    switch (kind.Body) {
      case TBody::Opaque:
        return;
      case TBody::Children:
        break;
      case TBody::NameThenChildren:
      case TBody::NameThenCountedRecords:
        at = SkipName(where, at, end);
        break;
      case TBody::FacesThenChildren:
      case TBody::CountedRecords:
        break;
    }
    if (kind.Body == TBody::FacesThenChildren || kind.Body == TBody::CountedRecords ||
        kind.Body == TBody::NameThenCountedRecords) {
      if (end - at < 2) Fail(where + " has no room for its count");
      const std::size_t count = U16(at);
      const std::size_t needed = 2 + count * kind.RecordSize;
      if (needed > end - at) {
        Fail(where + " declares " + std::to_string(count) + " entries, which need " + Size(needed) +
             ", but holds " + Size(end - at));
      }
      at += needed;
      if (kind.Body != TBody::FacesThenChildren) return;
    }
    CheckChildren(at, end, depth + 1);
  }

  std::size_t SkipName(const std::string& where, std::size_t at, std::size_t end) const {
    while (at < end && Bytes[at] != 0) ++at;
    if (at == end) Fail(where + " has a name with no end");
    return at + 1;
  }

  std::string_view Name;
  std::span<const std::uint8_t> Bytes;
};

glm::vec3 Vec(const aiVector3D& v) {
  return {v.x, v.y, v.z};
}

glm::mat4 Mat(const aiMatrix4x4& m) {
  // Assimp's matrices are row-major, glm's column-major.
  return glm::transpose(glm::mat4(m.a1, m.a2, m.a3, m.a4, m.b1, m.b2, m.b3, m.b4, m.c1, m.c2, m.c3,
                                  m.c4, m.d1, m.d2, m.d3, m.d4));
}

TMeshObject Convert(const aiMesh& in, const std::string& name, const glm::mat4& transform) {
  const glm::mat3 normalTransform = glm::transpose(glm::inverse(glm::mat3(transform)));
  TMeshObject out;
  out.Name = name;
  for (unsigned v = 0; v < in.mNumVertices; ++v) {
    out.Positions.push_back(glm::vec3(transform * glm::vec4(Vec(in.mVertices[v]), 1)));
    if (in.HasNormals()) {
      out.Normals.push_back(glm::normalize(normalTransform * Vec(in.mNormals[v])));
    }
    if (in.HasTextureCoords(0)) {
      out.TexCoords.emplace_back(in.mTextureCoords[0][v].x, in.mTextureCoords[0][v].y);
    }
  }
  for (unsigned f = 0; f < in.mNumFaces; ++f) {
    const aiFace& face = in.mFaces[f];
    if (face.mNumIndices == 3)
      out.Indices.insert(out.Indices.end(), face.mIndices, face.mIndices + 3);
  }
  return out;
}

// The importer names meshes by number; the objects' names live on the nodes that hold them.
// The root node only turns the file's z-up axes into y-up ones, which this reader leaves
// out so the meshes keep the file's own coordinates.
void Collect(const aiScene& scene, const aiNode& node, const glm::mat4& parent, bool isRoot,
             std::vector<TMeshObject>& out) {
  const glm::mat4 transform = isRoot ? parent : parent * Mat(node.mTransformation);
  for (unsigned i = 0; i < node.mNumMeshes; ++i) {
    out.push_back(Convert(*scene.mMeshes[node.mMeshes[i]], node.mName.C_Str(), transform));
  }
  for (unsigned i = 0; i < node.mNumChildren; ++i) {
    Collect(scene, *node.mChildren[i], transform, false, out);
  }
}

}  // namespace

std::vector<TMeshObject> Read3DS(std::string_view resourceName,
                                 std::span<const std::uint8_t> bytes) {
  TChunkChecker(resourceName, bytes).CheckFile();
  Assimp::Importer importer;
  // The file's normals come from its smoothing groups, which can leave hard creases; the
  // scene wants every mesh smooth, so they are dropped and made again.
  importer.SetPropertyInteger(AI_CONFIG_PP_RVC_FLAGS, aiComponent_NORMALS);
  const aiScene* scene =
      importer.ReadFileFromMemory(bytes.data(), bytes.size(),
                                  aiProcess_RemoveComponent | aiProcess_Triangulate |
                                      aiProcess_GenSmoothNormals | aiProcess_JoinIdenticalVertices,
                                  "3ds");
  if (!scene || !scene->mRootNode) {
    throw ResourceError("model \"" + std::string(resourceName) +
                        "\": cannot read: " + importer.GetErrorString());
  }
  std::vector<TMeshObject> meshes;
  Collect(*scene, *scene->mRootNode, glm::mat4(1), true, meshes);
  return meshes;
}

}  // namespace platform
