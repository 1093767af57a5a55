#include "platform/mesh_3ds.h"

#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <bit>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/resources.h"

namespace platform {
namespace {

constexpr std::size_t kChunkHeader = 6;
constexpr std::uint16_t kMain = 0x4D4D;
constexpr std::uint16_t kTopLevel = 0;  // the parent of the main chunk

// How a chunk's body is laid out. Every kind is checked in full, every count against the
// bytes its chunk holds and every number for being finite, before the importer sees it.
enum class TBody {
  Children,                // nothing but sub-chunks
  NameThenChildren,        // a zero-terminated name, then sub-chunks (a named object)
  Vertices,                // a 16-bit count, then that many x, y, z
  TexCoords,               // a 16-bit count (one a vertex), then that many u, v
  Faces,                   // a 16-bit count, then a, b, c and flags each, then sub-chunks
  FaceMaterial,            // a name, a 16-bit count, then that many face numbers
  Floats,                  // `Size` bytes of single-precision numbers
  Bytes,                   // `Size` bytes of flags, counts or small colours
  Name,                    // a zero-terminated name
  KeyframerHeader,         // a 16-bit revision, a name, a 32-bit frame count
  NodeHeader,              // a name, two flag words, the parent's number
  Track,                   // a keyframer track: its header, then keys of `Size` bytes of value
};

struct TChunkKind {
  const char* What;
  TBody Body;
  std::size_t Size = 0;
};

// The chunks the meshes are made from, each where it may stand; any other chunk (cameras,
// lights, other tracks, anything unknown) is left out of what the importer reads.
std::optional<TChunkKind> KindOf(std::uint16_t parent, std::uint16_t id) {
  using B = TBody;
  auto in = [id](std::initializer_list<std::uint16_t> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  switch (parent) {
    case kTopLevel:
      if (id == kMain) return TChunkKind{"main", B::Children};
      break;
    case kMain:
      if (id == 0x0002) return TChunkKind{"file version", B::Bytes, 4};
      if (id == 0x3D3D) return TChunkKind{"editor", B::Children};
      if (id == 0xB000) return TChunkKind{"keyframer", B::Children};
      break;
    case 0x3D3D:
      if (id == 0x0100) return TChunkKind{"master scale", B::Floats, 4};
      if (id == 0x3D3E) return TChunkKind{"mesh version", B::Bytes, 4};
      if (id == 0x4000) return TChunkKind{"object", B::NameThenChildren};
      if (id == 0xAFFF) return TChunkKind{"material", B::Children};
      break;
    case 0x4000:
      if (id == 0x4100) return TChunkKind{"triangle mesh", B::Children};
      break;
    case 0x4100:
      if (id == 0x4110) return TChunkKind{"vertex list", B::Vertices, 12};
      if (id == 0x4120) return TChunkKind{"face list", B::Faces, 8};
      if (id == 0x4140) return TChunkKind{"texture coordinates", B::TexCoords, 8};
      if (id == 0x4160) return TChunkKind{"mesh matrix", B::Floats, 48};
      break;
    case 0x4120:
      if (id == 0x4130) return TChunkKind{"face material group", B::FaceMaterial, 2};
      break;
    case 0xAFFF:
      if (id == 0xA000) return TChunkKind{"material name", B::Name};
      if (in({0xA010, 0xA020, 0xA030})) return TChunkKind{"material colour", B::Children};
      if (in({0xA040, 0xA041, 0xA050})) return TChunkKind{"material percentage", B::Children};
      if (id == 0xA200) return TChunkKind{"texture map", B::Children};
      break;
    case 0xA010:
    case 0xA020:
    case 0xA030:
      if (in({0x0010, 0x0013})) return TChunkKind{"colour", B::Floats, 12};
      if (in({0x0011, 0x0012})) return TChunkKind{"colour", B::Bytes, 3};
      break;
    case 0xA040:
    case 0xA041:
    case 0xA050:
    case 0xA200:
      if (id == 0x0030) return TChunkKind{"percentage", B::Bytes, 2};
      if (id == 0x0031) return TChunkKind{"percentage", B::Floats, 4};
      if (parent == 0xA200 && id == 0xA300) return TChunkKind{"map file name", B::Name};
      if (parent == 0xA200 && id == 0xA351) return TChunkKind{"map tiling", B::Bytes, 2};
      break;
    case 0xB000:
      if (id == 0xB002) return TChunkKind{"object node", B::Children};
      if (id == 0xB008) return TChunkKind{"frame range", B::Bytes, 8};
      if (id == 0xB009) return TChunkKind{"current frame", B::Bytes, 4};
      if (id == 0xB00A) return TChunkKind{"keyframer header", B::KeyframerHeader};
      break;
    case 0xB002:
      if (id == 0xB010) return TChunkKind{"node header", B::NodeHeader};
      if (id == 0xB013) return TChunkKind{"pivot", B::Floats, 12};
      if (id == 0xB020) return TChunkKind{"position track", B::Track, 12};
      if (id == 0xB021) return TChunkKind{"rotation track", B::Track, 16};
      if (id == 0xB022) return TChunkKind{"scale track", B::Track, 12};
      if (id == 0xB030) return TChunkKind{"node number", B::Bytes, 2};
      break;
    default:
      break;
  }
  return std::nullopt;
}

std::string Hex(std::uint16_t id) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", id);
  return text;
}

// Checks a 3DS file and makes the copy of it the importer reads: the chunks of KindOf,
// each checked in full, and nothing else.
class TChunkChecker {
 public:
  TChunkChecker(std::string_view name, std::span<const std::uint8_t> bytes)
      : Name(name), Bytes(bytes) {}

  std::vector<std::uint8_t> CheckFile() {
    if (Bytes.size() < kChunkHeader) Fail("too short for a 3DS file: " + Size(Bytes.size()));
    if (U16(0) != kMain) Fail("not a 3DS file: the first chunk is " + Hex(U16(0)) + ", not 0x4D4D");
    if (U32(2) != Bytes.size()) {
      Fail("truncated or padded: the main chunk says " + Size(U32(2)) + ", the file has " +
           Size(Bytes.size()));
    }
    CheckChildren(kTopLevel, 0, Bytes.size(), 0);
    return std::move(Out);
  }

 private:
  static constexpr int kDeepest = 16;
  // A track's header: flags, eight bytes the importer skips, the key count.
  static constexpr std::size_t kTrackHeader = 2 + 8 + 4;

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
  float F32(std::size_t at) const { return std::bit_cast<float>(U32(at)); }

  void CheckFloats(const std::string& where, std::size_t at, std::size_t count) const {
    for (std::size_t i = 0; i < count; ++i, at += 4) {
      if (!std::isfinite(F32(at))) {
        Fail(where + " holds a number that is not finite at byte " + std::to_string(at));
      }
    }
  }

  void CheckChildren(std::uint16_t parent, std::size_t begin, std::size_t end, int depth) {
    if (depth > kDeepest) Fail("chunks nested deeper than " + std::to_string(kDeepest));
    std::size_t at = begin;
    while (at < end) {
      if (end - at < kChunkHeader) {
        Fail(Size(end - at) + " left over at byte " + std::to_string(at) +
             ", too few for a chunk header");
      }
      const std::uint16_t id = U16(at);
      const std::uint32_t size = U32(at + 2);
      const std::optional<TChunkKind> kind = KindOf(parent, id);
      const std::string where = "chunk " + Hex(id) + " (" + (kind ? kind->What : "data") +
                                ") at byte " + std::to_string(at);
      if (size < kChunkHeader || size > end - at) {
        Fail(where + " is " + Size(size) + " long, which runs past its parent's end at byte " +
             std::to_string(end));
      }
      if (kind) {
        const std::size_t header = Out.size();
        Out.insert(Out.end(), Bytes.begin() + static_cast<std::ptrdiff_t>(at),
                   Bytes.begin() + static_cast<std::ptrdiff_t>(at + kChunkHeader));
        CheckBody(id, *kind, where, at + kChunkHeader, at + size, depth);
        const auto kept = static_cast<std::uint32_t>(Out.size() - header);
        for (int i = 0; i < 4; ++i) Out[header + 2 + i] = static_cast<std::uint8_t>(kept >> (8 * i));
      }
      at += size;
    }
  }

  // Copies [begin, end) of the file to the importer's copy.
  void Keep(std::size_t begin, std::size_t end) {
    Out.insert(Out.end(), Bytes.begin() + static_cast<std::ptrdiff_t>(begin),
               Bytes.begin() + static_cast<std::ptrdiff_t>(end));
  }

  std::size_t Count(const std::string& where, std::size_t at, std::size_t end,
                    std::size_t recordSize) const {
    if (end - at < 2) Fail(where + " has no room for its count");
    const std::size_t count = U16(at);
    const std::size_t needed = 2 + count * recordSize;
    if (needed > end - at) {
      Fail(where + " declares " + std::to_string(count) + " entries, which need " + Size(needed) +
           ", but holds " + Size(end - at));
    }
    return count;
  }

  void CheckBody(std::uint16_t id, const TChunkKind& kind, const std::string& where,
                 std::size_t begin, std::size_t end, int depth) {
    std::size_t at = begin;
    switch (kind.Body) {
      case TBody::Children:
        if (id == 0x4100) {  // each mesh's lists are counted afresh
          Vertices = std::nullopt;
          FacesInMesh = std::nullopt;
        }
        break;
      case TBody::NameThenChildren:
        at = SkipName(where, at, end);
        Keep(begin, at);
        break;
      case TBody::Vertices: {
        if (Vertices) Fail(where + " is a second vertex list in one mesh");
        const std::size_t count = Count(where, at, end, kind.Size);
        CheckFloats(where, at + 2, count * 3);
        Vertices = count;
        Keep(begin, at + 2 + count * kind.Size);
        return;
      }
      case TBody::TexCoords: {
        const std::size_t count = Count(where, at, end, kind.Size);
        if (!Vertices || count != *Vertices) {
          Fail(where + " has " + std::to_string(count) + " entries for " +
               std::to_string(Vertices.value_or(0)) + " vertices before it");
        }
        CheckFloats(where, at + 2, count * 2);
        Keep(begin, at + 2 + count * kind.Size);
        return;
      }
      case TBody::Faces: {
        if (FacesInMesh) Fail(where + " is a second face list in one mesh");
        const std::size_t count = Count(where, at, end, kind.Size);
        for (std::size_t f = 0; f < count; ++f) {
          for (std::size_t corner = 0; corner < 3; ++corner) {
            const std::size_t index = U16(at + 2 + f * kind.Size + corner * 2);
            if (index >= Vertices.value_or(0)) {
              Fail(where + ": face " + std::to_string(f) + " names vertex " +
                   std::to_string(index) + " of " + std::to_string(Vertices.value_or(0)));
            }
          }
        }
        FacesInMesh = count;
        at += 2 + count * kind.Size;
        Keep(begin, at);
        break;
      }
      case TBody::FaceMaterial: {
        at = SkipName(where, at, end);
        const std::size_t count = Count(where, at, end, kind.Size);
        for (std::size_t i = 0; i < count; ++i) {
          const std::size_t face = U16(at + 2 + i * 2);
          if (face >= FacesInMesh.value_or(0)) {
            Fail(where + " names face " + std::to_string(face) + " of " +
                 std::to_string(FacesInMesh.value_or(0)));
          }
        }
        Keep(begin, at + 2 + count * kind.Size);
        return;
      }
      case TBody::Floats:
        Need(where, kind.Size, end - at);
        CheckFloats(where, at, kind.Size / 4);
        Keep(begin, at + kind.Size);
        return;
      case TBody::Bytes:
        Need(where, kind.Size, end - at);
        Keep(begin, at + kind.Size);
        return;
      case TBody::Name:
        Keep(begin, SkipName(where, at, end));
        return;
      case TBody::KeyframerHeader:
        Need(where, 2, end - at);
        at = SkipName(where, at + 2, end);
        Need(where, at + 4 - begin, end - begin);
        Keep(begin, at + 4);
        return;
      case TBody::NodeHeader:
        at = SkipName(where, at, end);
        Need(where, at + 6 - begin, end - begin);
        Keep(begin, at + 6);
        return;
      case TBody::Track:
        Keep(begin, CheckTrack(where, kind.Size, at, end));
        return;
    }
    CheckChildren(id, at, end, depth + 1);
  }

  // Every key the track's count declares, each inside the chunk, its numbers finite.
  std::size_t CheckTrack(const std::string& where, std::size_t valueSize, std::size_t at,
                         std::size_t end) const {
    Need(where, kTrackHeader, end - at);
    const std::uint32_t keys = U32(at + 10);
    at += kTrackHeader;
    for (std::uint32_t key = 0; key < keys; ++key) {
      if (end - at < 6) {
        Fail(where + " declares " + std::to_string(keys) + " keys, but key " +
             std::to_string(key) + " starts " + Size(end - at) + " before its end");
      }
      // Each of the five low flag bits adds one spline number before the value.
      const std::size_t extras = static_cast<std::size_t>(std::popcount(U16(at + 4) & 0x1Fu));
      const std::size_t numbers = 6 + extras * 4 + valueSize;
      if (end - at < numbers) {
        Fail(where + " declares " + std::to_string(keys) + " keys, but key " +
             std::to_string(key) + " needs " + Size(numbers) + " and " + Size(end - at) +
             " are left");
      }
      CheckFloats(where, at + 6, extras + valueSize / 4);
      at += numbers;
    }
    return at;
  }

  void Need(const std::string& where, std::size_t needed, std::size_t held) const {
    if (held < needed) Fail(where + " needs " + Size(needed) + " but holds " + Size(held));
  }

  std::size_t SkipName(const std::string& where, std::size_t at, std::size_t end) const {
    while (at < end && Bytes[at] != 0) ++at;
    if (at == end) Fail(where + " has a name with no end");
    return at + 1;
  }

  std::string_view Name;
  std::span<const std::uint8_t> Bytes;
  std::vector<std::uint8_t> Out;
  // The current mesh's vertex and face counts, once its lists have been read.
  std::optional<std::size_t> Vertices;
  std::optional<std::size_t> FacesInMesh;
};

glm::vec3 Vec(const aiVector3D& v) {
  return {v.x, v.y, v.z};
}

glm::mat4 Mat(const aiMatrix4x4& m) {
  // Assimp's matrices are row-major, glm's column-major.
  return glm::transpose(glm::mat4(m.a1, m.a2, m.a3, m.a4, m.b1, m.b2, m.b3, m.b4, m.c1, m.c2, m.c3,
                                  m.c4, m.d1, m.d2, m.d3, m.d4));
}

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TMeshObject Convert(std::string_view resourceName, const aiMesh& in, const std::string& name,
                    const glm::mat4& transform) {
  const glm::mat3 normalTransform = glm::transpose(glm::inverse(glm::mat3(transform)));
  TMeshObject out;
  out.Name = name;
  for (unsigned v = 0; v < in.mNumVertices; ++v) {
    out.Positions.push_back(glm::vec3(transform * glm::vec4(Vec(in.mVertices[v]), 1)));
    // Finite numbers in the file can still overflow once the keyframer's scales apply.
    if (!Finite(out.Positions.back())) {
      throw ResourceError("model \"" + std::string(resourceName) + "\": mesh " + name +
                          " has a vertex that is not finite once placed");
    }
    if (in.HasNormals()) {
      const glm::vec3 normal = glm::normalize(normalTransform * Vec(in.mNormals[v]));
      // A vertex only on faces of no area has no direction of its own.
      out.Normals.push_back(Finite(normal) ? normal : glm::vec3(0, 0, 1));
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
void Collect(std::string_view resourceName, const aiScene& scene, const aiNode& node,
             const glm::mat4& parent, bool isRoot, std::vector<TMeshObject>& out) {
  const glm::mat4 transform = isRoot ? parent : parent * Mat(node.mTransformation);
  for (unsigned i = 0; i < node.mNumMeshes; ++i) {
    out.push_back(
        Convert(resourceName, *scene.mMeshes[node.mMeshes[i]], node.mName.C_Str(), transform));
  }
  for (unsigned i = 0; i < node.mNumChildren; ++i) {
    Collect(resourceName, scene, *node.mChildren[i], transform, false, out);
  }
}

}  // namespace

std::vector<std::uint8_t> Check3DS(std::string_view resourceName,
                                   std::span<const std::uint8_t> bytes) {
  return TChunkChecker(resourceName, bytes).CheckFile();
}

std::vector<TMeshObject> Read3DS(std::string_view resourceName,
                                 std::span<const std::uint8_t> bytes) {
  const std::vector<std::uint8_t> checked = Check3DS(resourceName, bytes);
  Assimp::Importer importer;
  // The file's normals come from its smoothing groups, which can leave hard creases; the
  // scene wants every mesh smooth, so they are dropped and made again.
  importer.SetPropertyInteger(AI_CONFIG_PP_RVC_FLAGS, aiComponent_NORMALS);
  const aiScene* scene =
      importer.ReadFileFromMemory(checked.data(), checked.size(),
                                  aiProcess_RemoveComponent | aiProcess_Triangulate |
                                      aiProcess_GenSmoothNormals | aiProcess_JoinIdenticalVertices,
                                  "3ds");
  if (!scene || !scene->mRootNode) {
    throw ResourceError("model \"" + std::string(resourceName) +
                        "\": cannot read: " + importer.GetErrorString());
  }
  std::vector<TMeshObject> meshes;
  Collect(resourceName, *scene, *scene->mRootNode, glm::mat4(1), true, meshes);
  return meshes;
}

}  // namespace platform
