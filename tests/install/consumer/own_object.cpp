// A scene object of one's own, drawn headless through the installed libraries: a triangle in
// its material's emission, which must cover the middle of the frame.

#include <cstdio>
#include <vector>

#include "platform/camera.h"
#include "platform/offscreen_context.h"
#include "platform/scene_buffer.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace {

class TTriangle : public platform::TGLCustomSceneObject {
 public:
  INTRO_SCENE_CLASS(TTriangle)
  using TGLCustomSceneObject::TGLCustomSceneObject;
  // No colour is set here, so what the frame shows comes from the material. The corners lie in the
  // plane z = 0 and run counter-clockwise seen from +z, where the camera stands, so the side whose
  // emission main sets faces it.
  void BuildList(platform::TRenderContextInfo&) override {
    glBegin(GL_TRIANGLES);
    glVertex2f(-2, -1);
    glVertex2f(2, -1);
    glVertex2f(0, 2);
    glEnd();
  }
};

}  // namespace

int main() {
  constexpr int kSize = 64;
  // Declared first, so that it outlives the world and the buffer, which are destroyed before it.
  platform::TGLOffscreenContext context(kSize, kSize);
  platform::TGLWorld world;
  auto& triangle = world.Objects().AddNewChild<TTriangle>();
  triangle.Material().FrontProperties().Emission().SetColor(1.0f, 0.0f, 0.0f, 1.0f);
  auto& camera = world.Objects().AddNewChild<platform::TGLCamera>();
  camera.Position().SetPoint(0.0f, 0.0f, 10.0f);
  camera.SetTargetObject(&triangle);
  platform::TGLViewerBuffer buffer;
  buffer.Render(world, camera, kSize, kSize);
  const std::vector<std::uint8_t> pixels = context.ReadPixels();
  // Four bytes a pixel: row 32, column 32 gives (32 * 64 + 32) * 4 = 8320, the red byte.
  const std::uint8_t* middle = &pixels[((kSize / 2) * kSize + kSize / 2) * 4];
  if (middle[0] < 200 || middle[1] > 60 || middle[2] > 60) {
    std::fprintf(stderr, "the middle of the frame is %d %d %d, not the triangle's red\n", middle[0],
                 middle[1], middle[2]);
    return 1;
  }
  return 0;
}
