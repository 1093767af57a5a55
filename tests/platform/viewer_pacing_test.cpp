// In a window each frame goes to the screen on its slot of the frame period, however long its
// drawing took within the slot; a frame that overruns goes at once, and the cadence carries on
// from there.

#include <gtest/gtest.h>

#include <vector>

#include "platform/application.h"
#include "platform/camera.h"
#include "platform/clock.h"
#include "platform/fullscreen_viewer.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace {

// Drawing it takes the next of the given lengths of the virtual clock.
class TimedDrawing : public platform::TGLBaseSceneObject {
 public:
  INTRO_SCENE_CLASS(TimedDrawing)
  using TGLBaseSceneObject::TGLBaseSceneObject;
  void DoRender(platform::TRenderContextInfo&, bool, bool) override {
    clock->Advance(lengths.at(drawn++));
  }
  platform::TVirtualClock* clock = nullptr;
  std::vector<double> lengths;
  std::size_t drawn = 0;
};

TEST(ViewerPacing, AWindowShowsEachFrameOnItsSlot) {
  platform::TVirtualClock clock;
  platform::TApplication application{clock};
  platform::TGLWorld world;
  auto& camera = world.Objects().AddNewChild<platform::TGLCamera>("camera");
  auto& drawing = world.Objects().AddNewChild<TimedDrawing>("drawing");
  drawing.clock = &clock;
  // Two quick frames, one that fits its slot only just, one that overruns it by 0.01 s, then
  // one quick one: from the overrun the slots count on from when it was shown.
  drawing.lengths = {0.002, 0.010, 0.016, 0.027, 0.003};
  platform::TGLFullScreenViewer::SetPresentation(platform::vpWindow);
  platform::TGLFullScreenViewer viewer{application};
  viewer.SetCamera(&camera);
  viewer.SetWidth(64);
  viewer.SetHeight(48);
  // Frames paced by the clock, as where the swap cannot wait for the screen.
  viewer.VSync = platform::vsmNoSync;
  std::vector<double> shown;
  viewer.OnAfterRender = [&] { shown.push_back(clock.Now()); };
  viewer.Activate();
  const double start = clock.Now();
  const double period = 1.0 / 60.0;
  for (std::size_t i = 0; i < drawing.lengths.size(); ++i) viewer.Paint();
  viewer.Deactivate();
  platform::TGLFullScreenViewer::SetPresentation(platform::vpHeadless);
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_NEAR(shown[0] - start, period, 1e-9);
  EXPECT_NEAR(shown[1] - start, 2 * period, 1e-9);
  EXPECT_NEAR(shown[2] - start, 3 * period, 1e-9);
  EXPECT_NEAR(shown[3] - shown[2], 0.027, 1e-9);
  EXPECT_NEAR(shown[4] - shown[3], period, 1e-9);
}

}  // namespace
