#pragma once
// Watches the drawing of each object directly under the scene's root, to measure what each
// costs a frame. Nothing below that level is watched: an object's cost includes its subtree.

namespace platform {

class TGLBaseSceneObject;

class TRenderProbe {
 public:
  virtual ~TRenderProbe() = default;
  virtual void BeginObject(const TGLBaseSceneObject& object) = 0;
  virtual void EndObject(const TGLBaseSceneObject& object) = 0;
};

}  // namespace platform
