#pragma once
// An invisible grouping node; its edge cube is a design aid and shows only when asked.

#include "platform/color.h"
#include "platform/scene_object.h"

namespace platform {

class TGLDummyCube : public TGLImmaterialSceneObject {
 public:
  INTRO_SCENE_CLASS(TGLDummyCube)
  explicit TGLDummyCube(std::string name = {});

  float CubeSize() const { return cubeSize_; }
  void SetCubeSize(float size);
  bool VisibleAtRunTime() const { return visibleAtRunTime_; }
  void SetVisibleAtRunTime(bool v);
  TGLColor& EdgeColor() { return edgeColor_; }

  void BuildList(TRenderContextInfo& rci) override;

 private:
  float cubeSize_ = 1.0f;
  bool visibleAtRunTime_ = false;
  TGLColor edgeColor_{1.0f, 1.0f, 1.0f, 1.0f};
};

// Draws the twelve edges of the axis-aligned cube of side `size` around the origin.
void DrawWireCube(float size);

}  // namespace platform
