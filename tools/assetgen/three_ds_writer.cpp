/*
 * Writes a scene as nested, length-prefixed chunks and reaches an exact file size by varying the
 * number of animation keys. EncodeThreeDs first encodes with the smallest loop to learn the fixed
 * size, PlanLoop turns the remaining bytes into key counts, and a second encoding uses that plan.
 * The nesting follows C++ scopes: a TChunk stays open until its block ends, so moving a brace
 * changes the structure of the file. The byte writer is the state that the writing functions
 * share.
 */
#include "three_ds_writer.h"

#include <cmath>
#include <numbers>

#include "byte_writer.h"
#include "check.h"

namespace assetgen {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Chunk identifiers of the format.
enum : std::uint16_t {
  kMain = 0x4D4D,
  kVersion = 0x0002,
  kEditor = 0x3D3D,
  kMeshVersion = 0x3D3E,
  kMasterScale = 0x0100,
  kColourFloat = 0x0010,
  kColour24 = 0x0011,
  kLinearColour24 = 0x0012,
  kPercentInt = 0x0030,
  kMaterial = 0xAFFF,
  kMaterialName = 0xA000,
  kAmbient = 0xA010,
  kDiffuse = 0xA020,
  kSpecular = 0xA030,
  kShininess = 0xA040,
  kShininessStrength = 0xA041,
  kTransparency = 0xA050,
  kTextureMap = 0xA200,
  kMapFile = 0xA300,
  kMapTiling = 0xA351,
  kObject = 0x4000,
  kTriangleMesh = 0x4100,
  kVertexList = 0x4110,
  kFaceList = 0x4120,
  kFaceMaterial = 0x4130,
  kMapList = 0x4140,
  kMeshMatrix = 0x4160,
  kKeyframer = 0xB000,
  kObjectNode = 0xB002,
  kFrameRange = 0xB008,
  kCurrentFrame = 0xB009,
  kKeyframerHeader = 0xB00A,
  kNodeHeader = 0xB010,
  kPivot = 0xB013,
  kPositionTrack = 0xB020,
  kRotationTrack = 0xB021,
  kScaleTrack = 0xB022,
  kNodeId = 0xB030,
};

constexpr std::uint16_t kAllEdgesVisible = 0x0007;
constexpr std::uint16_t kNoParent = 0xFFFF;
constexpr std::uint32_t kLoopFrames = 200;
constexpr std::size_t kChunkHeader = 6;
constexpr std::size_t kTrackHeader = kChunkHeader + 10 + 4;
// Frame number, flags and three floats. PlanLoop counts with this size and the next, so both must
// match what WriteNode writes for a key.
constexpr std::size_t kPositionKey = 4 + 2 + 12;
constexpr std::size_t kRotationKey = 4 + 2 + 16;

// Opens a chunk on construction and writes its length when closed.
class TChunk {
 public:
  // Writes a zero length as a placeholder, since the size is unknown until the contents are
  // written.
  TChunk(TByteWriter& out, std::uint16_t id) : Out(out), Start(out.Size()) {
    Out.U16(id);
    Out.U32(0);
  }
  // The length counts the six header bytes as well: a chunk holding one 16-bit value has length 8.
  // The length field follows the 2-byte identifier, hence Start + 2.
  ~TChunk() { Out.PatchU32(Start + 2, static_cast<std::uint32_t>(Out.Size() - Start)); }
  TChunk(const TChunk&) = delete;
  TChunk& operator=(const TChunk&) = delete;

 private:
  TByteWriter& Out;
  // An offset into the output, which stays valid while the buffer grows.
  std::size_t Start;
};

// How the swimming loop fills the room: keys of the root node's bobbing and swaying, plus
// the optional linear form of the specular colour (9 bytes) to make an odd room even.
struct TLoopPlan {
  // Two keys are the minimum for the root, one at each end of the loop; KeyFrame divides by the
  // number of keys less one.
  std::uint32_t PositionKeys = 2;
  std::uint32_t RotationKeys = 2;
  bool LinearSpecular = false;
};

void WriteColour(TByteWriter& out, std::uint16_t id, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                 bool withLinear) {
  TChunk colour(out, id);
  {
    TChunk c(out, kColour24);
    out.U8(r);
    out.U8(g);
    out.U8(b);
  }
  // Repeats the same three bytes in a second chunk: 6 bytes of header and 3 of colour are the 9
  // bytes PlanLoop reckons with.
  if (withLinear) {
    TChunk c(out, kLinearColour24);
    out.U8(r);
    out.U8(g);
    out.U8(b);
  }
}

void WritePercent(TByteWriter& out, std::uint16_t id, std::uint16_t percent) {
  TChunk chunk(out, id);
  // Both chunks close at the end of the function, the inner one first, so the outer length
  // includes the inner chunk.
  TChunk value(out, kPercentInt);
  out.U16(percent);
}

void WriteMaterial(TByteWriter& out, const TThreeDsScene& scene, bool linearSpecular) {
  TChunk material(out, kMaterial);
  {
    TChunk name(out, kMaterialName);
    out.CString(scene.MaterialName);
  }
  WriteColour(out, kAmbient, 150, 40, 30, false);
  WriteColour(out, kDiffuse, 230, 90, 70, false);
  WriteColour(out, kSpecular, 230, 230, 230, linearSpecular);
  WritePercent(out, kShininess, 30);
  WritePercent(out, kShininessStrength, 40);
  WritePercent(out, kTransparency, 0);
  // Stays open to the end of the function, so the strength, file name and tiling that follow
  // become its children.
  TChunk map(out, kTextureMap);
  {
    TChunk strength(out, kPercentInt);
    out.U16(100);
  }
  {
    TChunk file(out, kMapFile);
    out.CString(scene.TextureFile);
  }
  TChunk tiling(out, kMapTiling);
  out.U16(0);
}

void WriteMesh(TByteWriter& out, const TMesh& mesh, const std::string& material) {
  TChunk object(out, kObject);
  out.CString(mesh.Name);
  TChunk triangles(out, kTriangleMesh);
  {
    TChunk list(out, kVertexList);
    // Counts and face indices are 16 bits wide in this format, so a mesh must stay within 65,535
    // vertices and as many faces.
    out.U16(static_cast<std::uint16_t>(mesh.Positions.size()));
    for (const glm::vec3& p : mesh.Positions) {
      out.F32(p.x);
      out.F32(p.y);
      out.F32(p.z);
    }
  }
  {
    // Texture coordinates belong to vertices by position in the list, so both lists must have the
    // same order.
    TChunk list(out, kMapList);
    out.U16(static_cast<std::uint16_t>(mesh.TexCoords.size()));
    for (const glm::vec2& t : mesh.TexCoords) {
      out.F32(t.x);
      out.F32(t.y);
    }
  }
  {
    // Vertices are stored in model space: the object's own frame is the identity.
    TChunk matrix(out, kMeshMatrix);
    // Three unit axes followed by the origin.
    const float identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (float f : identity) out.F32(f);
  }
  // Left open on purpose of nesting: the material group below is a child of the face list.
  TChunk faces(out, kFaceList);
  out.U16(static_cast<std::uint16_t>(mesh.Faces.size()));
  for (const auto& f : mesh.Faces) {
    out.U16(f[0]);
    out.U16(f[1]);
    out.U16(f[2]);
    out.U16(kAllEdgesVisible);
  }
  TChunk group(out, kFaceMaterial);
  out.CString(material);
  out.U16(static_cast<std::uint16_t>(mesh.Faces.size()));
  // Lists the faces from 0 upwards, so the one material covers the whole mesh. The group refers to
  // it by name, which must equal the name WriteMaterial wrote.
  for (std::size_t i = 0; i < mesh.Faces.size(); ++i) out.U16(static_cast<std::uint16_t>(i));
}

void WriteTrackHeader(TByteWriter& out, std::uint32_t keys) {
  out.U16(0);  // flags: play once
  for (int i = 0; i < 4; ++i) out.U16(0);
  out.U32(keys);
}

// Spreads the keys evenly from frame 0 to the last frame, both included: 5 keys fall on 0, 50,
// 100, 150 and 200. Needs at least two keys; callers with a single key use frame 0 instead.
std::uint32_t KeyFrame(std::uint32_t key, std::uint32_t keys) {
  return static_cast<std::uint32_t>(
      std::lround(static_cast<double>(kLoopFrames) * key / (keys - 1)));
}

void WriteNode(TByteWriter& out, const TMesh& mesh, std::uint16_t id, bool root,
               const TLoopPlan& plan) {
  TChunk node(out, kObjectNode);
  {
    TChunk nodeId(out, kNodeId);
    out.U16(id);
  }
  {
    TChunk header(out, kNodeHeader);
    out.CString(mesh.Name);
    out.U16(0);
    out.U16(0);
    // Parent 0 is the id of the first mesh's node, the root.
    out.U16(root ? kNoParent : 0);
  }
  {
    TChunk pivot(out, kPivot);
    out.F32(0);
    out.F32(0);
    out.F32(0);
  }
  // The root bobs and sways through one loop; its children follow with constant keys. Every
  // loop starts and ends at rest, so the first key is the pose the mesh is stored in.
  const std::uint32_t positionKeys = root ? plan.PositionKeys : 1;
  const std::uint32_t rotationKeys = root ? plan.RotationKeys : 1;
  {
    TChunk track(out, kPositionTrack);
    WriteTrackHeader(out, positionKeys);
    for (std::uint32_t k = 0; k < positionKeys; ++k) {
      const std::uint32_t frame = positionKeys > 1 ? KeyFrame(k, positionKeys) : 0;
      out.U32(frame);
      out.U16(0);
      out.F32(0);
      // One sine period over the loop: with 5 keys the heights are 0, 0.015, 0, -0.015 and 0. With
      // only 2 keys both lie at rest and the root does not bob.
      out.F32(0.015f * std::sin(2 * kPi * frame / kLoopFrames));
      out.F32(0);
    }
  }
  {
    TChunk track(out, kRotationTrack);
    WriteTrackHeader(out, rotationKeys);
    for (std::uint32_t k = 0; k < rotationKeys; ++k) {
      const std::uint32_t frame = rotationKeys > 1 ? KeyFrame(k, rotationKeys) : 0;
      out.U32(frame);
      out.U16(0);
      // Each key turns relative to the previous one about the vertical axis.
      const float previous =
          k == 0 ? 0.0f : 0.12f * std::sin(2 * kPi * KeyFrame(k - 1, rotationKeys) / kLoopFrames);
      const float current =
          rotationKeys > 1 ? 0.12f * std::sin(2 * kPi * frame / kLoopFrames) : 0.0f;
      // Stores the change of angle, followed by the axis. With 5 keys the angles 0, 0.12, 0,
      // -0.12, 0 become the steps 0, 0.12, -0.12, -0.12, 0.12, which add up to zero, so the loop
      // closes.
      out.F32(k == 0 ? 0.0f : current - previous);
      out.F32(0);
      out.F32(1);
      out.F32(0);
    }
  }
  TChunk track(out, kScaleTrack);
  WriteTrackHeader(out, 1);
  out.U32(0);
  out.U16(0);
  out.F32(1);
  out.F32(1);
  out.F32(1);
}

// The plan affects just the specular colour and the first mesh's node, so the size grows by a
// fixed amount per extra key. PlanLoop's arithmetic rests on that.
std::vector<std::uint8_t> Encode(const TThreeDsScene& scene, const TLoopPlan& plan) {
  TByteWriter out;
  {
    TChunk main(out, kMain);
    {
      TChunk version(out, kVersion);
      out.U32(3);
    }
    {
      TChunk editor(out, kEditor);
      {
        TChunk meshVersion(out, kMeshVersion);
        out.U32(3);
      }
      WriteMaterial(out, scene, plan.LinearSpecular);
      {
        TChunk scale(out, kMasterScale);
        out.F32(1);
      }
      for (const TMesh& mesh : scene.Meshes) WriteMesh(out, mesh, scene.MaterialName);
    }
    TChunk keyframer(out, kKeyframer);
    {
      TChunk header(out, kKeyframerHeader);
      out.U16(5);
      out.CString("snap");
      out.U32(kLoopFrames);
    }
    {
      TChunk range(out, kFrameRange);
      out.U32(0);
      out.U32(kLoopFrames);
    }
    {
      TChunk current(out, kCurrentFrame);
      out.U32(0);
    }
    // A node's id is its mesh's index, which makes the first mesh id 0 and the root.
    for (std::size_t i = 0; i < scene.Meshes.size(); ++i) {
      WriteNode(out, scene.Meshes[i], static_cast<std::uint16_t>(i), i == 0, plan);
    }
  }
  return out.Bytes;
}

// Picks the keys for the room left over: 18 bytes per position key, 22 per rotation key, both
// loops at most one key per frame.
TLoopPlan PlanLoop(std::size_t room) {
  // Both key sizes are even, so an odd room can only be filled in the second round, after the
  // 9-byte colour. Room 49 fails the first round; the second has 40 left, which is one extra
  // rotation key (22) and one extra position key (18), so 3 keys each.
  for (int linear = 0; linear < 2; ++linear) {
    const std::size_t left = room - (linear ? 9 : 0);
    // Leaves before `left` is used, as the subtraction above wraps around for a room under 9.
    if (linear && room < 9) break;
    for (std::uint32_t rotation = 2; rotation <= kLoopFrames + 1; ++rotation) {
      const std::size_t rotationBytes = (rotation - 2) * kRotationKey;
      if (rotationBytes > left) break;
      const std::size_t rest = left - rotationBytes;
      if (rest % kPositionKey != 0) continue;
      const std::size_t position = 2 + rest / kPositionKey;
      // Too many position keys is no reason to stop: more rotation keys leave fewer bytes for
      // them.
      if (position > kLoopFrames + 1) continue;
      return {static_cast<std::uint32_t>(position), rotation, linear == 1};
    }
  }
  Check(false, "no swimming loop fills " + std::to_string(room) + " bytes");
  return {};
}

}  // namespace

std::vector<std::uint8_t> EncodeThreeDs(const TThreeDsScene& scene, std::size_t fileSize) {
  const std::size_t smallest = Encode(scene, TLoopPlan{}).size();
  Check(smallest <= fileSize, "geometry alone takes " + std::to_string(smallest) +
                                  " bytes, more than the " + std::to_string(fileSize) + " wanted");
  std::vector<std::uint8_t> bytes = Encode(scene, PlanLoop(fileSize - smallest));
  // Catches any mismatch between the key sizes PlanLoop assumes and the bytes actually written.
  Check(bytes.size() == fileSize,
        "3DS file came out at " + std::to_string(bytes.size()) + " bytes");
  return bytes;
}

}  // namespace assetgen
