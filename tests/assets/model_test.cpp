// The model "snap" as the scene loads it: the fish's eleven meshes with their names, counts,
// smooth normals and texture coordinates that land on the painted parts of the atlas.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/mesh_3ds.h"
#include "platform/picture.h"
#include "platform/resources.h"

namespace {

std::vector<platform::TMeshObject> LoadSnap() {
  return platform::Read3DS("snap", platform::LoadResource("snap"));
}

TEST(SnapModel, FileHasTheSizeOfTheResourceTable) {
  EXPECT_EQ(platform::LoadResource("snap").size(), 166473u);
}

TEST(SnapModel, HasElevenMeshesNamedInFileOrder) {
  const auto meshes = LoadSnap();
  ASSERT_EQ(meshes.size(), 11u);
  EXPECT_EQ(meshes[0].Name, "object");
  for (std::size_t i = 1; i < meshes.size(); ++i) {
    EXPECT_EQ(meshes[i].Name, "object" + std::to_string(i + 1));
  }
}

TEST(SnapModel, CountsVerticesAndFacesAsStored) {
  std::size_t vertices = 0, faces = 0;
  for (const auto& mesh : LoadSnap()) {
    vertices += mesh.Positions.size();
    faces += mesh.Indices.size() / 3;
    EXPECT_EQ(mesh.Indices.size() % 3, 0u) << mesh.Name;
  }
  EXPECT_EQ(vertices, 4305u);
  EXPECT_EQ(faces, 7204u);
}

TEST(SnapModel, EveryVertexHasAUnitNormalAndATextureCoordinate) {
  for (const auto& mesh : LoadSnap()) {
    ASSERT_EQ(mesh.Normals.size(), mesh.Positions.size()) << mesh.Name;
    ASSERT_EQ(mesh.TexCoords.size(), mesh.Positions.size()) << mesh.Name;
    for (const glm::vec3& n : mesh.Normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f) << mesh.Name;
    for (std::uint32_t index : mesh.Indices) ASSERT_LT(index, mesh.Positions.size()) << mesh.Name;
  }
}

// The scene scales the model by 20 and spins it about the origin: it must be about half a
// unit long, centred, and kept in the file's own axes (longest along x).
TEST(SnapModel, FitsAHalfUnitBoxCentredOnTheOrigin) {
  glm::vec3 low(1e9f), high(-1e9f);
  for (const auto& mesh : LoadSnap()) {
    for (const glm::vec3& p : mesh.Positions) {
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
  }
  const glm::vec3 size = high - low, centre = (high + low) / 2.0f;
  EXPECT_NEAR(size.x, 0.5f, 0.05f);
  EXPECT_LT(size.y, size.x);
  EXPECT_LT(size.z, size.y) << "a snapper is deep and narrow";
  EXPECT_LT(glm::length(centre), 0.01f);
}

// Texture coordinates index the atlas with v growing upwards from its bottom row. Each must
// land on painted skin, fin or eye, never on the blue background around them.
TEST(SnapModel, TextureCoordinatesLandOnThePaintedAtlas) {
  const platform::TPicture atlas = platform::LoadPicture("fishskin");
  for (const auto& mesh : LoadSnap()) {
    int onBackground = 0;
    for (const glm::vec2& uv : mesh.TexCoords) {
      ASSERT_GE(uv.x, 0.0f);
      ASSERT_LE(uv.x, 1.0f);
      ASSERT_GE(uv.y, 0.0f);
      ASSERT_LE(uv.y, 1.0f);
      const int x = std::min(static_cast<int>(uv.x * atlas.Width), atlas.Width - 1);
      const int y = std::min(static_cast<int>((1.0f - uv.y) * atlas.Height), atlas.Height - 1);
      const std::uint8_t* c = &atlas.Pixels[(static_cast<std::size_t>(y) * atlas.Width + x) * 4];
      onBackground += c[2] > c[0] + 60;
    }
    EXPECT_EQ(onBackground, 0) << mesh.Name;
  }
}

}  // namespace
