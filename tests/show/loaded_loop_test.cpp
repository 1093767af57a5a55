#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "effects/particles.h"
#include "form_fixture.h"
#include "platform/cadencer.h"
#include "platform/sprite.h"
#include "support/slow_window.h"

namespace {

// Far more repaints than a sound run makes; ends a run that never gives the frame clock a turn.
constexpr int kRunaway = 20000;

using LoadedLoopTest = show::testing::FormTest;

// Random mode with the timer at its shortest interval and frames that take several of its
// intervals: every timer event still adds a particle to the first fountain, and the frame
// clock, which alone removes them, must keep its turn, so no particle outlives its ten
// seconds by more than a turn of the loop.
TEST_F(LoadedLoopTest, FountainParticlesAgeOutWhenFramesOutlastTheTimer) {
  for (double frameSeconds : {0.05, 0.3, 1.0}) {
    SCOPED_TRACE("frames of " + std::to_string(frameSeconds) + " s");
    platform::TVirtualClock loopClock;
    platform::TApplication loop{loopClock};
    show::Tmainform form(loop, player, random);
    random.Randomize(5);
    form.AddTitle("Vantul", 3.0f);  // as the start-up does
    show::TTimelineState& s = form.State();
    s.TickAccumulator = 400 * 100;  // tick 400, well into random mode
    s.Tick = 400;
    s.MusicStarted = true;
    s.RandomMode = true;
    form.Timer1->SetInterval(75);
    testsupport::SlowWindow window(loopClock, frameSeconds, kRunaway);
    loop.AddSource(&window);
    int events = 0;
    const auto timer = form.Timer1->OnTimer;
    form.Timer1->OnTimer = [&](platform::TObject* sender) {
      ++events;
      timer(sender);
      window.invalid = true;
    };
    const auto progress = form.GLCadencer1->OnProgress;
    form.GLCadencer1->OnProgress = [&](platform::TObject* sender, double delta, double now) {
      progress(sender, delta, now);
      window.invalid = true;
    };

    // At most two repaints, each after a timer event or a progress, in the frame clock's
    // own dispatch and two in the director's around it.
    const double turnLimit = 4 * frameSeconds + 0.1;
    double oldest = 0.0;
    while (loopClock.Now() < 90.0 && window.paints < kRunaway) {
      const double turnStart = loopClock.Now();
      loop.ProcessMessages();
      loopClock.Sleep(1);
      ASSERT_LE(loopClock.Now() - turnStart, turnLimit + 0.002)
          << "a loop turn at " << turnStart << " s did not end";
      const double now = form.GLCadencer1->GetCurrentTime();
      for (effects::TGLParticles* pool : {form.GLParticles1, form.GLParticles2}) {
        for (int i = 1; i < pool->Count(); ++i) {
          oldest = std::max(oldest, now - pool->Children(i)->TagFloat);
        }
      }
    }
    // The fountain was fed all along, and the timer's events were merged, not lost.
    EXPECT_GT(events, 90.0 / std::max(turnLimit, 0.075) / 2);
    EXPECT_LE(oldest, 10.0 + turnLimit);
    EXPECT_LE(form.GLParticles1->Count() - 1, 2 * (10.0 + turnLimit) / frameSeconds);
    loop.RemoveSource(&window);
  }
}

}  // namespace
