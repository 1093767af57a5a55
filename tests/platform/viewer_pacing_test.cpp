// In a window each frame goes to the screen on its slot of the frame period, however long its
// drawing took within the slot; a frame that overruns goes at once, and the cadence carries on
// from there.

#include <gtest/gtest.h>

#include <vector>

#include "platform/application.h"
#include "platform/cadencer.h"
#include "platform/camera.h"
#include "platform/clock.h"
#include "platform/dummy_cube.h"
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
  const platform::TListenerHandle showing =
      viewer.AddAfterRenderListener([&] { shown.push_back(clock.Now()); });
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

// On a recording's grid a frame is painted for each step of the frame clock, whether the
// scene changed (a timer event moving an object right after a frame must not get a frame of
// its own) or not (a still scene must not stop the clock): frame k is painted at step k,
// after exactly k progress passes.
TEST(ViewerPacing, OnTheGridEachStepGetsOneFrame) {
  platform::TGridClock clock(60);
  platform::TApplication application{clock};
  platform::TGLWorld world;
  auto& camera = world.Objects().AddNewChild<platform::TGLCamera>("camera");
  auto& moved = world.Objects().AddNewChild<platform::TGLDummyCube>("moved");
  platform::TGLCadencer cadencer(application);
  cadencer.SetScene(&world);
  platform::TTimer timer(application);
  timer.SetInterval(50);
  int events = 0;
  timer.OnTimer = [&](platform::TObject*) { moved.Position().SetX(static_cast<float>(++events)); };
  platform::TGLFullScreenViewer::SetPresentation(platform::vpHeadless);
  platform::TGLFullScreenViewer viewer{application};
  viewer.SetCamera(&camera);
  viewer.SetWidth(64);
  viewer.SetHeight(48);
  viewer.FramePerStep = true;
  struct TFrame {
    long long step;
    long long progresses;
  };
  std::vector<TFrame> frames;
  const platform::TListenerHandle painting =
      viewer.AddAfterRenderListener([&] { frames.push_back({clock.Step(), world.Steps()}); });
  viewer.Activate();
  // Bounded: with the clock stopped the loop would go on for ever.
  for (int turn = 0; turn < 1000 && clock.Step() < 120; ++turn) application.ProcessMessages();
  viewer.Deactivate();
  ASSERT_EQ(frames.size(), 120u);
  for (std::size_t k = 0; k < frames.size(); ++k) {
    EXPECT_EQ(frames[k].step, static_cast<long long>(k));
    EXPECT_EQ(frames[k].progresses, static_cast<long long>(k));
  }
  EXPECT_GE(events, 38);
}

}  // namespace
