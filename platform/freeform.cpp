/*
 * Fills its mesh list from a .3ds file's bytes or by copying another free form, and draws it as
 * indexed triangles in immediate mode.
 */
#include "platform/freeform.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/resources.h"

namespace platform {
namespace {

// Keeps the dot: "Ship.3DS" gives ".3ds", and a name without a dot gives an empty string.
std::string LowerExtension(std::string_view fileName) {
  const auto dot = fileName.rfind('.');
  std::string ext(dot == std::string_view::npos ? std::string_view() : fileName.substr(dot));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

}  // namespace

TGLFreeForm::TGLFreeForm(std::string name) : TGLCustomSceneObject(std::move(name)) {}

void TGLFreeForm::Assign(const TGLBaseSceneObject& source) {
  // A source of another class leaves the meshes as they are; the base part is assigned either way.
  if (const auto* ff = dynamic_cast<const TGLFreeForm*>(&source)) meshes_ = ff->meshes_;
  TGLCustomSceneObject::Assign(source);
}

void TGLFreeForm::LoadFromStream(std::string_view fileName, std::span<const std::uint8_t> bytes) {
  if (LowerExtension(fileName) != ".3ds") {
    throw ResourceError("model \"" + std::string(fileName) + "\": no reader for this file type");
  }
  // Reading finishes before the assignment, so an exception leaves the old meshes in place.
  meshes_ = Read3DS(fileName, bytes);
  StructureChanged();
}

void TGLFreeForm::BuildList(TRenderContextInfo& /*rci*/) {
  for (const TMeshObject& mesh : meshes_) {
    // Normals and texture coordinates share the position index, so each is used only when there is
    // exactly one per position.
    const bool hasNormals = mesh.Normals.size() == mesh.Positions.size();
    const bool hasTexCoords = mesh.TexCoords.size() == mesh.Positions.size();
    glBegin(GL_TRIANGLES);
    for (std::uint32_t index : mesh.Indices) {
      if (hasNormals) glNormal3fv(&mesh.Normals[index].x);
      if (hasTexCoords) glTexCoord2fv(&mesh.TexCoords[index].x);
      glVertex3fv(&mesh.Positions[index].x);
    }
    glEnd();
  }
}

}  // namespace platform
