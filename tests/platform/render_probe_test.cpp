// A probe on the buffer watches the objects directly under the scene's root, each once per
// frame in drawing order, and nothing below them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/dummy_cube.h"
#include "platform/offscreen_context.h"
#include "platform/render_probe.h"
#include "platform/scene_buffer.h"
#include "platform/world.h"

namespace {

// Begin and end calls go into one list, so the comparison covers their pairing and nesting as well
// as the order of the objects.
class TRecordingProbe final : public platform::TRenderProbe {
 public:
  void BeginObject(const platform::TGLBaseSceneObject& object) override {
    seen.push_back("begin " + object.Name());
  }
  void EndObject(const platform::TGLBaseSceneObject& object) override {
    seen.push_back("end " + object.Name());
  }
  std::vector<std::string> seen;
};

TEST(RenderProbe, WatchesEachObjectUnderTheRootOnceInDrawingOrder) {
  platform::TGLOffscreenContext context{32, 32};
  platform::TGLWorld scene;
  // The camera is itself a child of the root, so it is reported like the other objects.
  platform::TGLCamera& view = scene.Objects().AddNewChild<platform::TGLCamera>();
  view.SetName("camera");
  auto& group = scene.Objects().AddNewChild<platform::TGLDummyCube>();
  group.SetName("group");
  // If the probe were called for nested objects too, this one would appear between the group's
  // begin and end.
  group.AddNewChild<platform::TGLDummyCube>().SetName("inside the group");
  auto& hidden = scene.Objects().AddNewChild<platform::TGLDummyCube>();
  hidden.SetName("hidden");
  // An invisible object gets neither a begin nor an end.
  hidden.SetVisible(false);
  platform::TGLViewerBuffer buffer;
  TRecordingProbe probe;
  buffer.Probe = &probe;
  buffer.Render(scene, view, 32, 32);
  const std::vector<std::string> expected = {"begin camera", "end camera", "begin group",
                                             "end group"};
  EXPECT_EQ(probe.seen, expected);

  // The list is emptied first, so whatever it holds after the second frame could only come from a
  // probe that is still being called.
  probe.seen.clear();
  buffer.Probe = nullptr;
  buffer.Render(scene, view, 32, 32);
  EXPECT_TRUE(probe.seen.empty());
}

}  // namespace
