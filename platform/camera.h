#pragma once
// The viewpoint: a perspective frustum from focal length and depth of view, aimed at a
// target object with its Up taken as it is (so changing Up rolls the view).

#include "platform/scene_object.h"

namespace platform {

class TGLCamera : public TGLBaseSceneObject {
 public:
  INTRO_SCENE_CLASS(TGLCamera)
  explicit TGLCamera(std::string name = {});

  TGLBaseSceneObject* TargetObject() const { return target_; }
  void SetTargetObject(TGLBaseSceneObject* target);
  float FocalLength() const { return focalLength_; }
  void SetFocalLength(float focalLength);
  float DepthOfView() const { return depthOfView_; }
  void SetDepthOfView(float depthOfView);
  float NearPlaneBias = 1.0f;
  float SceneScale = 1.0f;

  // Holds back change notices until the matching EndUpdate, which sends one.
  void BeginUpdate() { ++updating_; }
  void EndUpdate();

  struct Frustum {
    float left, right, bottom, top, nearPlane, farPlane;
  };
  Frustum ComputeFrustum(int width, int height, float dpi) const;
  // Loads the projection for a viewport onto the current (projection) matrix.
  void ApplyPerspective(int width, int height, float dpi);
  // Multiplies the view transform onto the current (model-view) matrix.
  void Apply();
  // The near clipping distance of the latest ApplyPerspective.
  float NearPlane() const { return nearPlane_; }
  TMatrix ViewMatrix() const;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void Changed();

  TGLBaseSceneObject* target_ = nullptr;
  float focalLength_ = 50.0f;
  float depthOfView_ = 100.0f;
  float nearPlane_ = 0.0f;
  int updating_ = 0;
};

}  // namespace platform
