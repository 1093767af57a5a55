// Damaged pictures and models: the readers say which resource is bad and what is wrong with
// it, and never crash or read past the bytes they are given.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "asset_files.h"
#include "platform/mesh_3ds.h"
#include "platform/picture.h"
#include "platform/resources.h"

using assets_test::AssetsDir;
using assets_test::ReadFile;

namespace {

using TBytes = std::vector<std::uint8_t>;

void Put32(TBytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put16(TBytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

struct TDamage {
  const char* Name;
  const char* Source;  // committed file it starts from
  std::function<void(TBytes&)> Damage;
  const char* Complaint;  // part of the message that says what is wrong
};

void PrintTo(const TDamage& d, std::ostream* out) {
  *out << d.Name;
}

std::string MessageOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const platform::ResourceError& e) {
    return e.what();
  }
  return "(no error)";
}

const TDamage kDamagedPictures[] = {
    {"empty", "pictures/glyphs.bmp", [](TBytes& b) { b.clear(); }, "too short"},
    {"cut_in_header", "pictures/glyphs.bmp", [](TBytes& b) { b.resize(40); }, "too short"},
    {"cut_in_pixels", "pictures/glyphs.bmp", [](TBytes& b) { b.resize(b.size() - 321); },
     "truncated"},
    {"cut_in_palette", "pictures/glow.bmp", [](TBytes& b) { b.resize(500); }, "pixel data offset"},
    {"not_a_bitmap", "pictures/glyphs.bmp", [](TBytes& b) { b[0] = 'P'; }, "no \"BM\" signature"},
    {"run_length_coded", "pictures/glyphs.bmp",
     [](TBytes& b) { Put32(b, assets_test::kCompressionField, 1); }, "compression 1"},
    {"bit_fields_without_masks", "pictures/figure.bmp",
     [](TBytes& b) { Put32(b, assets_test::kPixelOffsetField, 54); }, "pixel data offset"},
    {"palette_too_large", "pictures/strip.bmp",
     [](TBytes& b) { Put32(b, assets_test::kColoursUsedField, 300); }, "palette colours"},
    {"zero_width", "pictures/logo.bmp", [](TBytes& b) { Put32(b, assets_test::kWidthField, 0); },
     "implausible size"},
    {"odd_depth", "pictures/logo.bmp", [](TBytes& b) { Put16(b, assets_test::kBitsField, 7); },
     "unsupported depth"},
    {"pixels_past_the_end", "pictures/glow.bmp",
     [](TBytes& b) { Put32(b, assets_test::kPixelOffsetField, 0x7FFFFFF0); }, "pixel data offset"},
};

class DamagedPicture : public testing::TestWithParam<TDamage> {};

TEST_P(DamagedPicture, IsRefusedWithTheResourceNameAndTheFault) {
  const TDamage& d = GetParam();
  TBytes bytes = ReadFile(AssetsDir() / d.Source);
  d.Damage(bytes);
  const std::string message = MessageOf([&] { platform::DecodePicture(d.Name, bytes); });
  EXPECT_NE(message.find(std::string("picture \"") + d.Name + "\""), std::string::npos) << message;
  EXPECT_NE(message.find(d.Complaint), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Pictures, DamagedPicture, testing::ValuesIn(kDamagedPictures),
                         [](const auto& param) { return std::string(param.param.Name); });

// Offsets inside the committed model: the first object's name, its triangle mesh, and that
// mesh's vertex list. Found from the name, then checked, so the fixture fails loudly if the
// file's layout changes.
struct TFirstObject {
  std::size_t Mesh;
  std::size_t VertexList;
  std::size_t FaceList;
};

TFirstObject FindFirstObject(const TBytes& b) {
  const char name[] = "object";
  const auto at = std::search(b.begin(), b.end(), name, name + sizeof name);
  const std::size_t mesh = static_cast<std::size_t>(at - b.begin()) + sizeof name;
  const std::size_t vertices = mesh + 6;
  const std::size_t texCoords = vertices + assets_test::U32(b, vertices + 2);
  const std::size_t matrix = texCoords + assets_test::U32(b, texCoords + 2);
  const std::size_t faces = matrix + assets_test::U32(b, matrix + 2);
  EXPECT_EQ(assets_test::U16(b, mesh), 0x4100);
  EXPECT_EQ(assets_test::U16(b, vertices), 0x4110);
  EXPECT_EQ(assets_test::U16(b, faces), 0x4120);
  return {mesh, vertices, faces};
}

// The first chunk of this id along the path main -> keyframer -> first object node.
std::size_t FindFirstNodeChunk(const TBytes& b, std::uint16_t id) {
  auto child = [&b](std::size_t begin, std::size_t end, std::uint16_t wanted) {
    for (std::size_t at = begin; at + 6 <= end; at += assets_test::U32(b, at + 2)) {
      if (assets_test::U16(b, at) == wanted) return at;
    }
    ADD_FAILURE() << "no chunk " << wanted;
    return b.size();
  };
  const std::size_t keyframer = child(6, b.size(), 0xB000);
  const std::size_t node = child(keyframer + 6, keyframer + assets_test::U32(b, keyframer + 2), 0xB002);
  return child(node + 6, node + assets_test::U32(b, node + 2), id);
}

void PutFloat(TBytes& b, std::size_t at, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  Put32(b, at, bits);
}

const TDamage kDamagedModels[] = {
    {"empty", "model/snap.3ds", [](TBytes& b) { b.clear(); }, "too short for a 3DS file"},
    {"not_3ds", "model/snap.3ds", [](TBytes& b) { Put16(b, 0, 0x1234); }, "not a 3DS file"},
    {"cut_in_half", "model/snap.3ds", [](TBytes& b) { b.resize(b.size() / 2); },
     "truncated or padded"},
    {"cut_and_resized", "model/snap.3ds",
     [](TBytes& b) {
       b.resize(b.size() - 1000);
       Put32(b, 2, static_cast<std::uint32_t>(b.size()));
     },
     "runs past its parent"},
    {"mesh_too_long", "model/snap.3ds",
     [](TBytes& b) { Put32(b, FindFirstObject(b).Mesh + 2, 0x00FFFFFF); }, "runs past its parent"},
    {"too_many_vertices", "model/snap.3ds",
     [](TBytes& b) { Put16(b, FindFirstObject(b).VertexList + 6, 60000); },
     "declares 60000 entries"},
    {"too_many_faces", "model/snap.3ds",
     [](TBytes& b) { Put16(b, FindFirstObject(b).FaceList + 6, 65000); }, "declares 65000 entries"},
    {"chunk_shorter_than_its_header", "model/snap.3ds",
     [](TBytes& b) { Put32(b, FindFirstObject(b).VertexList + 2, 3); }, "runs past its parent"},
    {"vertex_not_a_number", "model/snap.3ds",
     [](TBytes& b) { PutFloat(b, FindFirstObject(b).VertexList + 8 + 4, NAN); },
     "holds a number that is not finite"},
    {"vertex_infinite", "model/snap.3ds",
     [](TBytes& b) { PutFloat(b, FindFirstObject(b).VertexList + 8, -INFINITY); },
     "holds a number that is not finite"},
    {"face_past_the_vertices", "model/snap.3ds",
     [](TBytes& b) {
       const TFirstObject first = FindFirstObject(b);
       Put16(b, first.FaceList + 8 + 2, assets_test::U16(b, first.VertexList + 6));
     },
     "face 0 names vertex"},
    // The importer once reserved room for every declared key: about 36 GiB.
    {"track_keys_past_its_chunk", "model/snap.3ds",
     [](TBytes& b) { Put32(b, FindFirstNodeChunk(b, 0xB020) + 6 + 10, 0x7FFFFFFF); },
     "declares 2147483647 keys"},
    {"track_key_not_finite", "model/snap.3ds",
     [](TBytes& b) { PutFloat(b, FindFirstNodeChunk(b, 0xB022) + 6 + 14 + 6, INFINITY); },
     "(scale track) at byte"},
    {"pivot_not_finite", "model/snap.3ds",
     [](TBytes& b) { PutFloat(b, FindFirstNodeChunk(b, 0xB013) + 6, NAN); },
     "(pivot) at byte"},
};

class DamagedModel : public testing::TestWithParam<TDamage> {};

TEST_P(DamagedModel, IsRefusedWithTheResourceNameAndTheFault) {
  const TDamage& d = GetParam();
  TBytes bytes = ReadFile(AssetsDir() / d.Source);
  d.Damage(bytes);
  const std::string message = MessageOf([&] { platform::Read3DS(d.Name, bytes); });
  EXPECT_NE(message.find(std::string("model \"") + d.Name + "\""), std::string::npos) << message;
  EXPECT_NE(message.find(d.Complaint), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Models, DamagedModel, testing::ValuesIn(kDamagedModels),
                         [](const auto& param) { return std::string(param.param.Name); });

// Files made to trip the importer behind the checks, kept with the fuzz cases: cut-short
// cameras and lights (they leaked inside it), chunk headers and nothing else, a track that
// declares more keys than it holds (it reserved 36 GiB), numbers that are not finite.
TEST(DamagedModel, FilesThatTrippedTheImporterAreReadOrRefused) {
  const struct {
    const char* file;
    const char* complaint;  // null: reads, to the one triangle (the camera or light left out)
  } cases[] = {
      {"camera_cut_short", nullptr},
      {"light_cut_short", nullptr},
      {"chunk_headers_38_bytes", "cannot read"},
      {"track_key_count", "declares 2147483647 keys, but key 1 starts 0 bytes before its end"},
      {"vertex_nan", "holds a number that is not finite at byte 48"},
      {"vertex_inf", "holds a number that is not finite at byte 52"},
      {"face_past_vertices", "face 0 names vertex 3 of 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const TBytes bytes =
        ReadFile(std::filesystem::path(INTRO_SOURCE_DIR) / "tests/fuzz/cases/model" / c.file);
    if (c.complaint) {
      const std::string message = MessageOf([&] { platform::Read3DS("case", bytes); });
      EXPECT_NE(message.find("model \"case\""), std::string::npos) << message;
      EXPECT_NE(message.find(c.complaint), std::string::npos) << message;
      continue;
    }
    const std::vector<platform::TMeshObject> meshes = platform::Read3DS("case", bytes);
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0].Positions.size(), 3u);
    EXPECT_EQ(meshes[0].Indices.size(), 3u);
  }
}

// The shipped model holds only chunks the checks know, so the importer reads it as it is.
TEST(DamagedModel, TheShippedModelReachesTheImporterUnchanged) {
  const TBytes snap = ReadFile(AssetsDir() / "model/snap.3ds");
  EXPECT_EQ(platform::Check3DS("snap", snap), snap);
}

// Random damage anywhere in the headers: whatever the bytes, a reader either decodes them or
// reports a ResourceError; anything else (another exception, a crash, a read out of bounds
// under the sanitizers) fails.
template <typename TRead>
void SurvivesRandomDamage(const char* source, std::size_t damagedPrefix, int rounds, TRead read) {
  const TBytes original = ReadFile(AssetsDir() / source);
  std::uint32_t state = 12345;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (int round = 0; round < rounds; ++round) {
    TBytes bytes = original;
    for (int flips = 1 + next() % 4; flips > 0; --flips) {
      bytes[next() % std::min(damagedPrefix, bytes.size())] = static_cast<std::uint8_t>(next());
    }
    if (next() % 3 == 0) bytes.resize(next() % bytes.size());
    try {
      read(bytes);
    } catch (const platform::ResourceError&) {
    } catch (const std::exception& e) {
      ADD_FAILURE() << source << " round " << round << ": " << e.what();
    }
  }
}

TEST(DamagedPicture, RandomHeaderDamageIsReportedOrSurvived) {
  SurvivesRandomDamage("pictures/figure.bmp", 70, 300, [](const TBytes& b) {
    const platform::TPicture p = platform::DecodePicture("figure", b);
    EXPECT_EQ(p.Pixels.size(), static_cast<std::size_t>(p.Width) * p.Height * 4);
  });
  SurvivesRandomDamage("pictures/glyphs.bmp", 120, 300,
                       [](const TBytes& b) { platform::DecodePicture("glyphs", b); });
}

TEST(DamagedModel, RandomChunkDamageIsReportedOrSurvived) {
  SurvivesRandomDamage("model/snap.3ds", 2000, 40,
                       [](const TBytes& b) { platform::Read3DS("snap", b); });
}

}  // namespace
