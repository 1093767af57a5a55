/*
 * Turns lens-like settings and a target into OpenGL projection and view matrices. Setters report
 * real changes through Changed, which stays quiet inside an update block. The matrices are
 * computed afresh on each call, so a moved target needs no notice here.
 */
#include "platform/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace platform {

TGLCamera::TGLCamera(std::string name) : TGLBaseSceneObject(std::move(name)) {}

void TGLCamera::SetTargetObject(TGLBaseSceneObject* target) {
  if (target == target_) return;
  if (target_) RemoveFreeNotification(target_);
  target_ = target;
  if (target_) FreeNotification(target_);
  Changed();
}

void TGLCamera::SetFocalLength(float focalLength) {
  if (focalLength <= 0.0f) focalLength = 1.0f;
  if (focalLength == focalLength_) return;
  focalLength_ = focalLength;
  Changed();
}

void TGLCamera::SetDepthOfView(float depthOfView) {
  if (depthOfView == depthOfView_) return;
  depthOfView_ = depthOfView;
  Changed();
}

void TGLCamera::EndUpdate() {
  // Only the outermost EndUpdate notifies, even if nothing changed; an unmatched call is ignored.
  if (updating_ > 0 && --updating_ == 0) NotifyChange();
}

void TGLCamera::Changed() {
  if (updating_ == 0) NotifyChange();
}

// At 1920x1080, 96 dpi and default settings, right is 0.5, top 0.28125 and the near plane about
// 0.197. NearPlaneBias scales the near plane and the sides together, leaving the viewing angle
// alone; SceneScale divides only the sides, so a larger value narrows the view.
TGLCamera::Frustum TGLCamera::ComputeFrustum(int width, int height, float dpi) const {
  const float m = static_cast<float>(std::max(width, height));
  const float b = NearPlaneBias;
  const float s = SceneScale;
  Frustum f{};
  f.nearPlane = 2.0f * focalLength_ * dpi * b / (25.4f * m);
  f.farPlane = f.nearPlane + depthOfView_;
  f.right = width * b / (2.0f * m * s);
  f.left = -f.right;
  f.top = height * b / (2.0f * m * s);
  f.bottom = -f.top;
  return f;
}

void TGLCamera::ApplyPerspective(int width, int height, float dpi) {
  const Frustum f = ComputeFrustum(width, height, dpi);
  glFrustum(f.left, f.right, f.bottom, f.top, f.nearPlane, f.farPlane);
  nearPlane_ = f.nearPlane;
}

TMatrix TGLCamera::ViewMatrix() const {
  const TAffineVector eye(AbsolutePosition());
  TAffineVector center;
  if (target_) {
    center = TAffineVector(target_->AbsolutePosition());
  } else {
    // Without a target, any point ahead of the eye will do, as lookAt uses only the direction.
    center = eye + TAffineVector(AbsoluteDirection());
  }
  return glm::lookAt(eye, center, Up().AsAffineVector());
}

void TGLCamera::Apply() { glMultMatrixf(glm::value_ptr(ViewMatrix())); }

void TGLCamera::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component == target_) target_ = nullptr;
  TGLBaseSceneObject::Notification(component, operation);
}

}  // namespace platform
