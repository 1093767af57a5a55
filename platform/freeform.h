#pragma once
// A mesh object loaded from a model file; drawn with the object's own material.

#include <span>
#include <string_view>
#include <vector>

#include "platform/mesh_3ds.h"
#include "platform/scene_object.h"

namespace platform {

class TGLFreeForm : public TGLCustomSceneObject {
 public:
  INTRO_SCENE_CLASS(TGLFreeForm)
  explicit TGLFreeForm(std::string name = {});
  void Assign(const TGLBaseSceneObject& source) override;

  // The file name's extension picks the reader (".3ds"); the bytes are the file. Throws a
  // ResourceError for an unknown format or bad data, and keeps the previous mesh then.
  void LoadFromStream(std::string_view fileName, std::span<const std::uint8_t> bytes);
  const std::vector<TMeshObject>& MeshObjects() const { return meshes_; }

  void BuildList(TRenderContextInfo& rci) override;

 private:
  std::vector<TMeshObject> meshes_;
};

}  // namespace platform
