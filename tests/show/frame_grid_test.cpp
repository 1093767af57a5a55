// The show on the frame grid of captures and recordings: frame k is painted at exactly
// k / 60 s of the show, after the progress to that time and the timer's events due by then,
// one frame per step, none repeated or skipped.

#include <gtest/gtest.h>

#include <vector>

#include "form_fixture.h"
#include "platform/cadencer.h"

namespace {

using FrameGridTest = show::testing::FormTest;

struct TPainted {
  long long step;      // the clock's frame when it was painted
  double progressTime;  // the frame clock's latest progress
  int tick;             // the show's tick it showed
};

TEST_F(FrameGridTest, FrameKShowsTheShowAtKSixtiethsAndTheTimersEventsByThen) {
  platform::TGridClock grid(60);
  platform::TApplication loop{grid};
  show::Tmainform form(loop, player, random);
  form.GLFullScreenViewer1->FramePerStep = true;
  std::vector<TPainted> painted;
  double progressTime = -1;
  const auto progress = form.GLCadencer1->OnProgress;
  form.GLCadencer1->OnProgress = [&](platform::TObject* sender, double delta, double now) {
    progress(sender, delta, now);
    progressTime = now;
  };
  const platform::TListenerHandle painting = form.GLFullScreenViewer1->AddAfterRenderListener(
      [&] { painted.push_back({grid.Step(), progressTime, form.State().Tick}); });
  struct TEvent {
    long long step;
    int tick;
  };
  std::vector<TEvent> events;
  const auto timer = form.Timer1->OnTimer;
  form.Timer1->OnTimer = [&](platform::TObject* sender) {
    timer(sender);
    events.push_back({grid.Step(), form.State().Tick});
    if (form.State().Tick >= 4) form.RequestStop();
  };
  form.SetFixedSeed(7);
  form.FormCreate(&form);

  ASSERT_GT(painted.size(), 100u);
  ASSERT_GE(events.size(), 5u);
  for (std::size_t k = 0; k < painted.size(); ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    ASSERT_EQ(painted[k].step, static_cast<long long>(k)) << "one frame per step";
    // The first frame comes before any progress.
    if (k > 0) {
      ASSERT_DOUBLE_EQ(painted[k].progressTime, k / 60.0);
    }
  }
  // An event at a step is in the frame of that step.
  for (const TEvent& e : events) {
    if (e.step < static_cast<long long>(painted.size())) {
      EXPECT_GE(painted[e.step].tick, e.tick) << "the event at step " << e.step;
    }
  }
}

}  // namespace
