#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "show/captions.h"
#include "form_fixture.h"
#include "platform/cadencer.h"
#include "platform/fullscreen_viewer.h"
#include "scheduled_captions.h"
#include "text/hud_objects.h"
#include "text/space_text.h"

namespace {

using platform::TRandom;
using show::testing::kScheduled;
using show::testing::TCaption;

class CaptionTest : public show::testing::FormTest {
 protected:
  static void Frames(show::Tmainform& form, int n) {
    for (int i = 0; i < n; ++i) form.GLCadencer1Progress(form.GLCadencer1, 1.0 / 60, 0);
  }

  // The screen and the caption's anchor as the start-up leaves them.
  static void ShowSizedScreen(show::Tmainform& form) {
    form.GLFullScreenViewer1->SetWidth(1024);
    form.GLFullScreenViewer1->SetHeight(768);
    form.GLHUDText2->Position().SetX(512);
  }

  // The screen as the start-up leaves it, the presents caption gone, and the events run until
  // the first scheduled caption is on screen.
  static void AtTheFirstCaption(show::Tmainform& form) {
    ShowSizedScreen(form);
    form.AddTitle("Vantul", 3.0f);
    form.State().PresentsDone = true;
    EventsUntil(form, kScheduled.front().tick);
  }

  // Timer events until the one that makes `tick` current.
  static void EventsUntil(show::Tmainform& form, int tick) {
    while (form.State().Tick < tick) form.Timer1Timer(form.Timer1);
  }
};

TEST_F(CaptionTest, OnlyScheduledTicksHaveACaption) {
  ASSERT_EQ(show::CaptionTable().size(), kScheduled.size());
  for (const TCaption& c : kScheduled) {
    const show::TCaptionRow* row = show::CaptionAt(c.tick);
    ASSERT_NE(row, nullptr) << c.tick;
    EXPECT_EQ(row->text, c.text);
    EXPECT_EQ(row->tick + row->duration, c.end);
    EXPECT_EQ(row->scale, c.scale);
  }
  for (int tick : {0, 25, 41, 43, 71, 287, 289, 1000}) EXPECT_EQ(show::CaptionAt(tick), nullptr) << tick;
}

// The whole scripted show at about 60 frames a second: "presents" zooms in and spins away,
// then every caption starts centred at (512, 698) at scale 0, grows by 0.02 a frame to its
// scale, stays to its last tick, and from the first frame after it turns 8 degrees and
// shrinks 0.02 a frame until it is hidden. The title list grows at tick 70; a title word
// changes only when it has faded out.
TEST_F(CaptionTest, TheShowsCaptionsComeAndGoOnSchedule) {
  show::Tmainform form(application, player, random);
  RunUntilFirstTimerEvent(form);
  const show::TTimelineState& s = form.State();
  auto& caption = *form.GLHUDText2;
  auto& title = *form.GLSpaceText1;

  struct TLife {
    TCaption seen;
    int grownTick = -1;
    int spinTick = -1;
    int goneTick = -1;
  };
  std::vector<TLife> lives;
  int presentsFull = -1, presentsSpin = -1, presentsGone = -1;
  std::string titleText = title.Text();
  int titleChanges = 0;
  float titleAlpha = title.Material().FrontProperties().Diffuse().Alpha();
  int lastEnd = s.CaptionEnd;

  while (s.Tick < 300) {
    form.Timer1Timer(form.Timer1);
    const int tick = s.Tick;
    if (tick == 69) {
      ASSERT_EQ(form.Titles().size(), 1u);
    }
    if (tick == 70) {
      ASSERT_EQ(form.Titles().size(), 3u);
      for (const auto& e : form.Titles()) EXPECT_EQ(e->scale, 3.0f);
      EXPECT_EQ(form.Titles()[0]->text, "Vantul");
      EXPECT_EQ(form.Titles()[1]->text, "Mirask");
      EXPECT_EQ(form.Titles()[2]->text, "Mirask");
    }
    if (title.Text() != titleText) {
      // Only from a faded-out word, which then starts fading in.
      EXPECT_EQ(titleAlpha, 0.0f) << "tick " << tick;
      EXPECT_FLOAT_EQ(title.Material().FrontProperties().Diffuse().Alpha(), 0.03f);
      EXPECT_EQ(title.Scale().X(), 3.0f);
      EXPECT_EQ(title.Scale().Z(), 3.0f);
      titleText = title.Text();
      ++titleChanges;
    }
    titleAlpha = title.Material().FrontProperties().Diffuse().Alpha();
    if (tick == 25) {
      EXPECT_EQ(caption.Text(), "presents");
      EXPECT_EQ(caption.Position().X(), 512.0f);
      EXPECT_EQ(caption.Position().Y(), 384.0f);
      EXPECT_EQ(caption.Scale().X(), 0.0f);
      EXPECT_TRUE(caption.Visible());
    }
    if (s.CaptionEnd != lastEnd && s.CaptionEnd != -1) {
      lives.push_back({{tick, caption.Text(), s.CaptionEnd, s.CaptionScale}});
      EXPECT_EQ(caption.Scale().X(), 0.0f) << tick;
      EXPECT_EQ(caption.Scale().Y(), 0.0f) << tick;
      EXPECT_EQ(caption.Rotation(), 0.0f) << tick;
      EXPECT_TRUE(caption.Visible()) << tick;
      EXPECT_EQ(caption.Position().X(), 512.0f) << tick;
      EXPECT_EQ(caption.Position().Y(), 698.0f) << tick;
      EXPECT_FALSE(s.CaptionGrown);
    }
    lastEnd = s.CaptionEnd;

    const int frames = form.Timer1->Interval() / 16;
    for (int f = 0; f < frames; ++f) {
      const float scaleBefore = caption.Scale().X();
      const float rotationBefore = caption.Rotation();
      Frames(form, 1);
      const bool grew = caption.Scale().X() > scaleBefore;
      const bool turned = caption.Rotation() != rotationBefore;
      ASSERT_FALSE(grew && turned) << "tick " << tick;
      ASSERT_EQ(caption.Scale().X(), caption.Scale().Y());
      if (lives.empty()) {
        if (tick > 25 && presentsFull < 0 && caption.Scale().X() == 1.0f) presentsFull = tick;
        if (presentsSpin < 0 && turned) presentsSpin = tick;
        if (presentsGone < 0 && s.PresentsDone) presentsGone = tick;
        continue;
      }
      TLife& life = lives.back();
      if (tick <= life.seen.end) {
        ASSERT_TRUE(caption.Visible()) << "tick " << tick;
        ASSERT_FALSE(turned) << "tick " << tick;
        ASSERT_LE(caption.Scale().X(), life.seen.scale);
      } else {
        ASSERT_FALSE(grew) << "tick " << tick;
      }
      if (life.grownTick < 0 && s.CaptionGrown) {
        life.grownTick = tick;
        EXPECT_EQ(caption.Scale().X(), life.seen.scale);
      }
      if (life.spinTick < 0 && turned) {
        life.spinTick = tick;
        EXPECT_EQ(caption.Rotation(), -8.0f);
      }
      if (life.goneTick < 0 && !caption.Visible()) {
        life.goneTick = tick;
        EXPECT_EQ(s.CaptionEnd, -1);
        EXPECT_EQ(caption.Scale().X(), 0.0f);
      }
    }
  }

  EXPECT_EQ(presentsFull, 26);  // 51 frames: within its first tick
  EXPECT_EQ(presentsSpin, 33);
  EXPECT_EQ(presentsGone, 33);

  std::vector<TCaption> seen;
  for (const TLife& life : lives) seen.push_back(life.seen);
  EXPECT_EQ(seen, kScheduled);
  for (const TLife& life : lives) {
    SCOPED_TRACE(life.seen.text);
    EXPECT_GE(life.grownTick, life.seen.tick);
    EXPECT_LT(life.grownTick, life.seen.end);
    EXPECT_EQ(life.spinTick, life.seen.end + 1);
    EXPECT_GE(life.goneTick, life.seen.end + 1);
    EXPECT_LE(life.goneTick, life.seen.end + 2);
  }
  EXPECT_GT(titleChanges, 0);
}

// A caption that has not reached its scale by its last tick (too few frames) stays on
// screen at that size, since only a grown caption spins away; the next one replaces it.
TEST_F(CaptionTest, AnUngrownCaptionStaysUntilTheNextReplacesIt) {
  show::Tmainform form(application, player, random);
  AtTheFirstCaption(form);
  auto& caption = *form.GLHUDText2;
  ASSERT_EQ(caption.Text(), "vantul and the after effects..");
  Frames(form, 10);
  EventsUntil(form, 45);  // no frames during ticks 43 and 44
  Frames(form, 60);       // Tick = CaptionEnd: no more growth
  EXPECT_NEAR(caption.Scale().X(), 0.2f, 1e-5);
  for (int tick = 46; tick <= 49; ++tick) {
    EventsUntil(form, tick);
    Frames(form, 60);
    EXPECT_NEAR(caption.Scale().X(), 0.2f, 1e-5) << tick;
    EXPECT_EQ(caption.Rotation(), 0.0f) << tick;
    EXPECT_TRUE(caption.Visible()) << tick;
    EXPECT_EQ(caption.Text(), "vantul and the after effects..");
  }
  EventsUntil(form, 50);
  EXPECT_EQ(caption.Text(), "Vantul phase one.. colors..");
  EXPECT_EQ(caption.Scale().X(), 0.0f);
  EXPECT_EQ(form.State().CaptionEnd, 54);
  EXPECT_FLOAT_EQ(form.State().CaptionScale, 0.7f);
  EXPECT_EQ(caption.Position().X(), 512.0f);
  EXPECT_EQ(caption.Position().Y(), 698.0f);
}

// A new caption restarts the cycle from a caption that is still spinning away: rotation and
// scale back to 0, and it grows again instead of going on spinning.
TEST_F(CaptionTest, ANewCaptionReplacesOneSpinningAway) {
  show::Tmainform form(application, player, random);
  AtTheFirstCaption(form);
  auto& caption = *form.GLHUDText2;
  Frames(form, 60);
  ASSERT_TRUE(form.State().CaptionGrown);
  EventsUntil(form, 46);
  Frames(form, 10);
  ASSERT_EQ(caption.Rotation(), -80.0f);
  ASSERT_TRUE(caption.Visible());
  // Tick 50 comes before it has vanished (no frames in between).
  EventsUntil(form, 50);
  EXPECT_EQ(caption.Text(), "Vantul phase one.. colors..");
  EXPECT_EQ(caption.Rotation(), 0.0f);
  EXPECT_EQ(caption.Scale().X(), 0.0f);
  EXPECT_FALSE(form.State().CaptionGrown);
  for (int n = 1; n <= 35; ++n) {
    Frames(form, 1);
    ASSERT_EQ(caption.Rotation(), 0.0f);
    ASSERT_NEAR(caption.Scale().X(), 0.02 * n, 1e-5);
  }
  Frames(form, 1);  // the Single sums reach 0.7 on the 36th step
  EXPECT_EQ(caption.Scale().X(), 0.7f);
  EXPECT_TRUE(form.State().CaptionGrown);
}

// While a caption is still on screen at a scheduled tick, the scheduled one is skipped.
TEST_F(CaptionTest, ACaptionDueWhileAnotherIsOnScreenIsSkipped) {
  show::Tmainform form(application, player, random);
  form.AddTitle("Vantul", 3.0f);
  form.State().PresentsDone = true;
  EventsUntil(form, 42);
  form.State().CaptionEnd = 50;  // as if the first caption lasted to tick 50
  EventsUntil(form, 51);
  EXPECT_EQ(form.GLHUDText2->Text(), "vantul and the after effects..");
  EXPECT_EQ(form.State().CaptionEnd, 50);
}

// A pick takes entry (random below the count) into the title word: its text and its scale
// on all three axes. The alpha walk asks for it when the word, faded out, turns to fade in.
TEST_F(CaptionTest, AFadedOutTitleComesBackAsARandomlyPickedEntry) {
  show::Tmainform form(application, player, random);
  form.AddTitle("Vantul", 3.0f);
  form.AddTitle("Mirask", 2.5f);
  form.AddTitle("Third", 1.25f);
  form.State().PresentsDone = true;
  form.State().CaptionEnd = 10000;
  auto& title = *form.GLSpaceText1;
  const int step = form.Timer1->Interval() / 10;
  std::map<std::string, int> picks;
  int kept = 0;
  for (std::uint32_t seed = 0; seed < 600; ++seed) {
    title.SetText("before");
    title.Scale().SetX(9.0f);
    title.Scale().SetY(9.0f);
    title.Scale().SetZ(9.0f);
    title.Material().FrontProperties().Diffuse().SetAlpha(0.0f);
    form.State().TickAccumulator = 10000 - step;  // the next event is the first of tick 100
    random.Randomize(seed);
    TRandom probe(seed);
    form.Timer1Timer(form.Timer1);
    ASSERT_EQ(form.State().Tick, 100);
    if (probe.Random(2) != 0) {
      EXPECT_EQ(title.Text(), "before") << "seed " << seed;
      EXPECT_EQ(title.Scale().X(), 9.0f);
      ++kept;
      continue;
    }
    const auto& entry = *form.Titles()[static_cast<std::size_t>(probe.Random(3))];
    EXPECT_EQ(title.Text(), entry.text) << "seed " << seed;
    EXPECT_EQ(title.Scale().X(), entry.scale);
    EXPECT_EQ(title.Scale().Y(), entry.scale);
    EXPECT_EQ(title.Scale().Z(), entry.scale);
    ++picks[title.Text()];
  }
  // Each entry comes up about a third of the time.
  ASSERT_EQ(picks.size(), 3u);
  const int total = picks["Vantul"] + picks["Mirask"] + picks["Third"];
  EXPECT_GT(kept, 0);
  for (const auto& [text, n] : picks) EXPECT_GT(n, total / 5) << text;
}

}  // namespace
