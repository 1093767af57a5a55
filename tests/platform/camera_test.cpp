/*
 * Checks the camera's frustum and view matrix against formulas worked out by hand and against
 * glm::lookAt. The frustum tests use a camera on its own, while the view tests put camera and
 * target into one world, so that the target's position and lifetime come into play. No test here
 * opens a GL context.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera.h"
#include "platform/dummy_cube.h"
#include "platform/world.h"

namespace {

using platform::TGLCamera;

TEST(Camera, FrustumOfTheStartUpFocalLength) {
  TGLCamera camera;
  // The focal length is about 146.43, which puts the near plane at 28114.3 / 26009.6, about 1.081.
  // With right at 0.5, the tangent of the half-angle is then 0.5 / 1.081 = 0.4626.
  camera.SetFocalLength(static_cast<float>(820 * 50) / 280.0f);
  camera.SetDepthOfView(100.0f);
  const auto f = camera.ComputeFrustum(1024, 768, 96.0f);
  // near = 2 * F * D / (25.4 * max(W, H)); the half-angle tangent is right / near.
  EXPECT_NEAR(f.nearPlane, 2.0 * 146.42857 * 96.0 / (25.4 * 1024.0), 1e-4);
  EXPECT_NEAR(f.farPlane, f.nearPlane + 100.0f, 1e-4);
  EXPECT_FLOAT_EQ(f.right, 0.5f);
  EXPECT_FLOAT_EQ(f.left, -0.5f);
  EXPECT_FLOAT_EQ(f.top, 768.0f / 2048.0f);
  EXPECT_NEAR(f.right / f.nearPlane, 0.4626, 5e-5);
  EXPECT_NEAR(2.0 * std::atan(f.right / f.nearPlane) * 180.0 / M_PI, 49.6, 0.05);
  EXPECT_NEAR(2.0 * std::atan(f.top / f.nearPlane) * 180.0 / M_PI, 38.3, 0.05);
}

TEST(Camera, BiasAndSceneScaleEnterTheFrustum) {
  TGLCamera camera;
  camera.SetFocalLength(50.0f);
  camera.NearPlaneBias = 2.0f;
  camera.SceneScale = 4.0f;
  const auto f = camera.ComputeFrustum(800, 600, 96.0f);
  // The bias multiplies the near plane and the extents alike, so it leaves the view angle alone.
  // SceneScale divides only the extents: right is 0.25 here and would be 1.0 at a scale of 1.
  EXPECT_FLOAT_EQ(f.nearPlane, 2.0f * 50.0f * 96.0f * 2.0f / (25.4f * 800.0f));
  EXPECT_FLOAT_EQ(f.right, 800.0f * 2.0f / (2.0f * 800.0f * 4.0f));
  EXPECT_FLOAT_EQ(f.top, 600.0f * 2.0f / (2.0f * 800.0f * 4.0f));
}

TEST(Camera, LooksAtItsTargetWithItsUpTakenAsItIs) {
  platform::TGLWorld world;
  auto& target = world.Objects().AddNewChild<platform::TGLDummyCube>("target");
  target.Position().SetPoint(0, 0, 0);
  auto& camera = world.Objects().AddNewChild<TGLCamera>("camera");
  camera.Position().SetPoint(15, 0, 0);
  camera.SetTargetObject(&target);
  camera.Up().SetVector(0, 1, 0.3f);  // a tilted up rolls the view
  const glm::mat4 expected = glm::lookAt(glm::vec3(15, 0, 0), glm::vec3(0), glm::vec3(0, 1, 0.3f));
  const glm::mat4 view = camera.ViewMatrix();
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(view[c][r], expected[c][r], 1e-6) << c << "," << r;
  }
  // Moving the target keeps the camera aimed at it.
  target.Position().SetPoint(0, 5, 0);
  const glm::vec4 seen = camera.ViewMatrix() * glm::vec4(0, 5, 0, 1);
  EXPECT_NEAR(seen.x, 0.0f, 1e-5);
  EXPECT_NEAR(seen.y, 0.0f, 1e-5);
  // View space looks down the negative z axis, so a negative z puts the target in front of the
  // camera, here about 15.8 units away.
  EXPECT_LT(seen.z, 0.0f);
}

TEST(Camera, ForgetsATargetThatIsDestroyed) {
  platform::TGLWorld world;
  auto& camera = world.Objects().AddNewChild<TGLCamera>("camera");
  auto& target = world.Objects().AddNewChild<platform::TGLDummyCube>("target");
  camera.SetTargetObject(&target);
  world.Objects().Remove(&target);  // destroyed with the returned owner
  EXPECT_EQ(camera.TargetObject(), nullptr);
}

}  // namespace
