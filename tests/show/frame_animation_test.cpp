#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "effects/blur.h"
#include "effects/point_light_pfx.h"
#include "form_fixture.h"
#include "platform/camera.h"
#include "platform/freeform.h"
#include "platform/sprite.h"
#include "platform/torus.h"
#include "text/hud_objects.h"
#include "text/space_text.h"

namespace {

using platform::TRandom;

class FrameAnimationTest : public show::testing::FormTest {
 protected:
  static void Frames(show::Tmainform& form, int n) {
    for (int i = 0; i < n; ++i) form.GLCadencer1Progress(form.GLCadencer1, 1.0 / 60, 0);
  }

  // Each tick from `from` to `to` with `perTick` frames in it.
  static void Ticks(show::Tmainform& form, int from, int to, int perTick) {
    for (int t = from; t <= to; ++t) {
      form.State().Tick = t;
      Frames(form, perTick);
    }
  }

  static std::array<float, 3> Rgb(const platform::TGLColor& c) {
    return {c.Red(), c.Green(), c.Blue()};
  }

  static float AlphaOf(platform::TGLCustomSceneObject& o) {
    return o.Material().FrontProperties().Diffuse().Alpha();
  }
  static void SetAlpha(platform::TGLCustomSceneObject& o, float a) {
    o.Material().FrontProperties().Diffuse().SetAlpha(a);
  }
};

constexpr std::array<float, 3> kInnerCap = {0.25f, 0.5f, 0.95f};
constexpr std::array<float, 3> kOuterCap = {0.4f, 0.69f, 0.3f};

// Ticks 1 to 9: both point-light colours grow by 0.003 a frame up to their caps; the inner
// blue, the slowest, gets there on frame 317.
TEST_F(FrameAnimationTest, OpeningColoursRampUpToTheirCaps) {
  show::Tmainform form(application, player, random);
  auto& pl = *form.GLPointLightPFXManager1;
  form.State().Tick = 1;
  int blueFull = 0;
  for (int n = 1; n <= 400; ++n) {
    Frames(form, 1);
    const auto inner = Rgb(pl.ColorInner());
    const auto outer = Rgb(pl.ColorOuter());
    for (int i = 0; i < 3; ++i) {
      ASSERT_NEAR(inner[i], std::min(0.003f * n, kInnerCap[i]), 2e-5) << "frame " << n;
      ASSERT_NEAR(outer[i], std::min(0.003f * n, kOuterCap[i]), 2e-5) << "frame " << n;
    }
    ASSERT_EQ(pl.ColorInner().Alpha(), 1.0f);
    ASSERT_EQ(pl.ColorOuter().Alpha(), 1.0f);
    if (blueFull == 0 && inner[2] == 0.95f) blueFull = n;
    if (n == 200) form.State().Tick = 9;
  }
  EXPECT_EQ(blueFull, 317);
  EXPECT_EQ(Rgb(pl.ColorInner()), kInnerCap);  // exactly the caps
  EXPECT_EQ(Rgb(pl.ColorOuter()), kOuterCap);
  EXPECT_FALSE(form.FrameState().PhaseOneDone);
}

// The opening at 60 frames a tick: up, hold at tick 10, down from 11, the picture switched
// at 14 and faded in until 16, when the lights turn white and yellow.
TEST_F(FrameAnimationTest, OpeningWalkthroughAtSixtyFramesATick) {
  show::Tmainform form(application, player, random);
  auto& pl = *form.GLPointLightPFXManager1;
  auto& picture = *form.GLSprite1;
  ASSERT_EQ(picture.Material().BlendingMode(), platform::bmModulate);
  ASSERT_EQ(picture.Material().Texture().TextureMode(), platform::tmModulate);
  ASSERT_FLOAT_EQ(picture.Material().Texture().ImageGamma(), 2.0f);
  const int interval = form.Timer1->Interval();
  ASSERT_NE(interval, 100);

  Ticks(form, 1, 9, 60);
  EXPECT_EQ(Rgb(pl.ColorInner()), kInnerCap);
  EXPECT_FALSE(form.FrameState().PhaseOneDone);

  // Tick 10: the first frame ends the ramp-up; the rest of the tick changes nothing.
  form.State().Tick = 10;
  Frames(form, 1);
  EXPECT_TRUE(form.FrameState().PhaseOneDone);
  const auto innerAt10 = Rgb(pl.ColorInner());
  Frames(form, 59);
  EXPECT_EQ(Rgb(pl.ColorInner()), innerAt10);

  // Ticks 11 to 13: down by 0.0075 a frame to black.
  form.State().Tick = 11;
  for (int n = 1; n <= 20; ++n) {
    Frames(form, 1);
    for (int i = 0; i < 3; ++i) {
      ASSERT_NEAR(pl.ColorInner().Color()[i], kInnerCap[i] - std::min(0.0075f * n, kInnerCap[i]), 2e-5);
      ASSERT_NEAR(pl.ColorOuter().Color()[i], kOuterCap[i] - std::min(0.0075f * n, kOuterCap[i]), 2e-5);
    }
  }
  Frames(form, 40);
  Ticks(form, 12, 13, 60);
  EXPECT_EQ(Rgb(pl.ColorInner()), (std::array<float, 3>{0, 0, 0}));
  EXPECT_EQ(Rgb(pl.ColorOuter()), (std::array<float, 3>{0, 0, 0}));
  EXPECT_FALSE(form.FrameState().PhaseTwoDone);
  EXPECT_EQ(picture.Material().BlendingMode(), platform::bmModulate);

  // Tick 14: the picture becomes a transparent decal, invisible, and the timer quickens.
  form.State().Tick = 14;
  Frames(form, 1);
  EXPECT_TRUE(form.FrameState().PhaseTwoDone);
  EXPECT_EQ(AlphaOf(picture), 0.0f);
  EXPECT_EQ(picture.Material().BlendingMode(), platform::bmTransparency);
  EXPECT_EQ(picture.Material().Texture().TextureMode(), platform::tmDecal);
  EXPECT_FLOAT_EQ(picture.Material().Texture().ImageGamma(), 1.5f);
  EXPECT_EQ(form.Timer1->Interval(), 100);

  // From the next frame it fades in by 0.006 a frame.
  for (int n = 1; n <= 59; ++n) {
    Frames(form, 1);
    ASSERT_NEAR(AlphaOf(picture), 0.006 * n, 1e-5);
  }
  Ticks(form, 15, 15, 60);
  EXPECT_FALSE(form.FrameState().PhaseThreeDone);
  EXPECT_EQ(picture.Material().BlendingMode(), platform::bmTransparency);

  // Tick 16: one more step, then additive, white inside and yellow outside, and no more fading.
  form.State().Tick = 16;
  Frames(form, 1);
  EXPECT_TRUE(form.FrameState().PhaseThreeDone);
  EXPECT_NEAR(AlphaOf(picture), 0.72, 1e-5);
  EXPECT_EQ(picture.Material().BlendingMode(), platform::bmAdditive);
  EXPECT_EQ(pl.ColorInner().Color(), (platform::TVector{1, 1, 1, 1}));
  EXPECT_EQ(pl.ColorOuter().Color(), (platform::TVector{1, 1, 0, 1}));
  const float alpha = AlphaOf(picture);
  Ticks(form, 16, 24, 60);
  EXPECT_EQ(AlphaOf(picture), alpha);
  EXPECT_EQ(pl.ColorInner().Color(), (platform::TVector{1, 1, 1, 1}));
}

// No frame during ticks 1 to 9: the ramp-up gets one step on the first later frame, which
// ends it, and the ramp-down follows from the next.
TEST_F(FrameAnimationTest, WithoutFramesBeforeTick10TheRampUpIsOneStep) {
  show::Tmainform form(application, player, random);
  auto& pl = *form.GLPointLightPFXManager1;
  form.State().Tick = 12;
  Frames(form, 1);
  EXPECT_TRUE(form.FrameState().PhaseOneDone);
  EXPECT_NEAR(pl.ColorInner().Red(), 0.003f, 1e-7);
  EXPECT_NEAR(pl.ColorOuter().Green(), 0.003f, 1e-7);
  Frames(form, 1);
  EXPECT_EQ(pl.ColorInner().Red(), 0.0f);
  EXPECT_FALSE(form.FrameState().PhaseTwoDone);
}

// "presents": zooms from 0 to 1 by 0.02 a frame in ticks 26 to 29, waits, and from tick 33
// turns 8 degrees and shrinks 0.02 a frame until it is gone.
TEST_F(FrameAnimationTest, PresentsZoomsInAndSpinsAway) {
  show::Tmainform form(application, player, random);
  Ticks(form, 1, 16, 60);
  ASSERT_TRUE(form.FrameState().PhaseThreeDone);
  auto& caption = *form.GLHUDText2;
  ASSERT_EQ(caption.Text(), "presents");
  caption.Scale().SetX(0);  // as the timeline leaves it at tick 25
  caption.Scale().SetY(0);
  caption.SetVisible(true);
  Ticks(form, 17, 25, 60);
  EXPECT_EQ(caption.Scale().X(), 0.0f);

  // The Single sums stay a hair below 1 after 50 steps, so the 51st reaches it.
  form.State().Tick = 26;
  for (int n = 1; n <= 50; ++n) {
    Frames(form, 1);
    ASSERT_NEAR(caption.Scale().X(), 0.02 * n, 1e-5);
    ASSERT_LT(caption.Scale().X(), 1.0f);
    ASSERT_EQ(caption.Scale().Y(), caption.Scale().X());
  }
  Frames(form, 1);
  EXPECT_EQ(caption.Scale().X(), 1.0f);
  EXPECT_EQ(caption.Scale().Y(), 1.0f);
  Frames(form, 10);
  EXPECT_EQ(caption.Scale().X(), 1.0f);
  Ticks(form, 27, 32, 60);
  EXPECT_EQ(caption.Scale().X(), 1.0f);
  EXPECT_EQ(caption.Rotation(), 0.0f);

  form.State().Tick = 33;
  for (int n = 1; n <= 51; ++n) {
    ASSERT_FALSE(form.State().PresentsDone);
    Frames(form, 1);
    ASSERT_EQ(caption.Rotation(), -8.0f * n);
    ASSERT_NEAR(caption.Scale().X(), std::max(1.0 - 0.02 * n, 0.0), 1e-5);
    ASSERT_EQ(caption.Scale().Y(), caption.Scale().X());
  }
  EXPECT_EQ(caption.Scale().X(), 0.0f);
  EXPECT_TRUE(form.State().PresentsDone);
  EXPECT_TRUE(caption.Visible());  // stays, at scale 0, until the first caption
  Ticks(form, 33, 41, 60);
  EXPECT_EQ(caption.Rotation(), -408.0f);
  EXPECT_EQ(caption.Text(), "presents");
}

// The camera rolls from tick 76 and zooms from tick 101, each frame, inside its bounds.
TEST_F(FrameAnimationTest, CameraRollsFromTick76AndZoomsFromTick101) {
  show::Tmainform form(application, player, random);
  auto& camera = *form.GLCamera1;
  camera.SetFocalLength(146.42857f);  // as the start-up leaves it
  const float up = camera.Up().Z();
  form.State().CaptionEnd = -1;
  Ticks(form, 70, 75, 30);
  EXPECT_EQ(camera.Up().Z(), up);
  form.State().Tick = 76;
  Frames(form, 1);
  EXPECT_FLOAT_EQ(camera.Up().Z(), up + 0.004f);
  EXPECT_FLOAT_EQ(camera.FocalLength(), 146.42857f);
  Ticks(form, 77, 100, 30);
  EXPECT_FLOAT_EQ(camera.FocalLength(), 146.42857f);
  form.State().Tick = 101;
  Frames(form, 1);
  EXPECT_FLOAT_EQ(camera.FocalLength(), 146.92857f);

  float lowRoll = 1, highRoll = -1, lowFocal = 1000, highFocal = 0;
  for (int t = 101; t < 220; ++t) {
    form.State().Tick = t;
    for (int i = 0; i < 60; ++i) {
      const float z = camera.Up().Z();
      Frames(form, 1);
      ASSERT_GE(camera.Up().Z(), -0.7f);
      ASSERT_LE(camera.Up().Z(), 0.7f);
      ASSERT_GE(camera.FocalLength(), 90.0f);
      ASSERT_LE(camera.FocalLength(), 200.0f);
      // A tenth of the step from tick 120 (or held at a bound).
      const float moved = std::abs(camera.Up().Z() - z);
      if (t >= 120) {
        ASSERT_TRUE(moved < 0.00041f) << "tick " << t;
      } else {
        ASSERT_TRUE(std::abs(moved - 0.004f) < 1e-5f || std::abs(z) >= 0.6999f) << "tick " << t;
      }
      lowRoll = std::min(lowRoll, camera.Up().Z());
      highRoll = std::max(highRoll, camera.Up().Z());
      lowFocal = std::min(lowFocal, camera.FocalLength());
      highFocal = std::max(highFocal, camera.FocalLength());
    }
  }
  EXPECT_EQ(lowRoll, -0.7f);
  EXPECT_EQ(highRoll, 0.7f);
  EXPECT_EQ(lowFocal, 90.0f);
  EXPECT_EQ(highFocal, 200.0f);
}

// The model fades in by 0.002 a frame in ticks 255 to 271 and out by 0.003 in ticks 275 to
// 284, hiding itself and its blur at 0; only while it is visible, and never in random mode.
TEST_F(FrameAnimationTest, ModelFadesInItsWindowsOnly) {
  struct TCase {
    std::string name;
    int tick;
    bool visible;
    bool randomMode;
    float start;
    int frames;
    float alpha;      // after the frames
    bool hidden;      // the model and GLBlur3 went invisible
  };
  const std::vector<TCase> cases = {
      {"254: before", 254, true, false, 0.0f, 100, 0.0f, false},
      {"255: in", 255, true, false, 0.0f, 100, 0.2f, false},
      {"271: in, capped", 271, true, false, 0.5f, 300, 1.0f, false},
      {"272: between", 272, true, false, 0.5f, 100, 0.5f, false},
      {"274: between", 274, true, false, 0.5f, 100, 0.5f, false},
      {"275: out", 275, true, false, 0.9f, 100, 0.6f, false},
      {"284: out to 0", 284, true, false, 0.31f, 104, 0.0f, true},
      {"284: one frame short", 284, true, false, 0.31f, 103, 0.0f, false},
      {"285: after", 285, true, false, 0.5f, 100, 0.5f, false},
      {"260: invisible", 260, false, false, 0.0f, 100, 0.0f, false},
      {"280: invisible", 280, false, false, 0.5f, 100, 0.5f, false},
      {"random mode overlay", 300, true, true, 0.7f, 100, 0.7f, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    show::Tmainform form(application, player, random);
    auto& model = *form.GLFreeForm1;
    model.SetVisible(c.visible);
    form.GLBlur3->SetVisible(true);
    SetAlpha(model, c.start);
    form.State().Tick = c.tick;
    form.State().RandomMode = c.randomMode;
    Frames(form, c.frames);
    if (c.name == "284: one frame short") {
      EXPECT_GT(AlphaOf(model), 0.0f);
      EXPECT_LT(AlphaOf(model), 0.003f);
    } else {
      EXPECT_NEAR(AlphaOf(model), c.alpha, 1e-5);
    }
    EXPECT_EQ(model.Visible(), c.visible && !c.hidden);
    EXPECT_EQ(form.GLBlur3->Visible(), !c.hidden);
  }
}

// From tick 283 the torus cycles: 334 frames fading in, 401 bright, 201 fading out, 76 dark,
// then a new random colour and again.
TEST_F(FrameAnimationTest, TorusCyclesAndTakesANewColour) {
  show::Tmainform form(application, player, random);
  auto& torus = *form.GLTorus1;
  torus.SetVisible(true);
  SetAlpha(torus, 0.0f);
  form.GLCamera1->SetFocalLength(146.0f);
  form.State().Tick = 282;
  Frames(form, 20);
  EXPECT_EQ(AlphaOf(torus), 0.0f);
  form.State().Tick = 283;

  const auto keepWalksOffTheirBounds = [&] {
    // The roll and zoom walks draw only at a bound; keep them mid-way so the colour's three
    // draws are the only ones.
    form.GLCamera1->Up().SetZ(0.0f);
    form.GLCamera1->SetFocalLength(146.0f);
  };
  for (int cycle = 0; cycle < 2; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    int fadingIn = 0, bright = 0, fadingOut = 0, dark = 0;
    platform::TVector newColour{};
    const platform::TVector oldColour = torus.Material().FrontProperties().Emission().Color();
    for (int frame = 0; frame < 2000; ++frame) {
      keepWalksOffTheirBounds();
      const int tagBefore = torus.Tag;
      TRandom probe = random;
      Frames(form, 1);
      const float a = AlphaOf(torus);
      if (tagBefore == 0) {
        if (a < 1.0f) {
          ASSERT_EQ(bright, 0);
          ++fadingIn;
        } else {
          ++bright;
        }
      } else {
        if (a > 0.0f) {
          ASSERT_EQ(dark, 0);
          ++fadingOut;
        } else {
          ++dark;
        }
        if (torus.Tag == 0) {
          const float r = static_cast<float>(probe.Random());
          const float g = static_cast<float>(probe.Random());
          const float b = static_cast<float>(probe.Random());
          newColour = {r, g, b, 1.0f};
          break;
        }
        ASSERT_EQ(torus.Material().FrontProperties().Emission().Color(), oldColour);
      }
    }
    EXPECT_EQ(fadingIn + 1, 334);  // the 334th frame reaches 1 and counts as bright
    EXPECT_EQ(bright, 401);
    EXPECT_EQ(fadingOut + 1, 201);  // Single rounding leaves a trace after 200 steps
    EXPECT_EQ(dark, 76);
    EXPECT_EQ(torus.Material().FrontProperties().Emission().Color(), newColour);
    EXPECT_EQ(torus.TagFloat, 0.0f);
    EXPECT_EQ(AlphaOf(torus), 0.0f);
  }
}

// In random mode the cycle stops; the torus fades in while Tick is below TorusEnd, then out
// and away.
TEST_F(FrameAnimationTest, RandomModeTorusFadesInUntilItsEndThenGoes) {
  show::Tmainform form(application, player, random);
  auto& torus = *form.GLTorus1;
  form.GLCamera1->SetFocalLength(146.0f);
  form.State().RandomMode = true;
  form.State().Tick = 300;
  form.State().TorusEnd = 312;
  torus.SetVisible(true);
  SetAlpha(torus, 0.0f);
  for (int n = 1; n <= 400; ++n) {
    Frames(form, 1);
    ASSERT_NEAR(AlphaOf(torus), std::min(0.003 * n, 1.0), 1e-5);
  }
  EXPECT_EQ(torus.Tag, 0);
  EXPECT_EQ(torus.TagFloat, 0.0f);  // no holding in random mode
  form.State().Tick = 312;
  for (int n = 1; n <= 200; ++n) {
    Frames(form, 1);
    ASSERT_NEAR(AlphaOf(torus), 1.0 - 0.005 * n, 1e-5);
    ASSERT_TRUE(torus.Visible());
  }
  Frames(form, 1);
  EXPECT_EQ(AlphaOf(torus), 0.0f);
  EXPECT_FALSE(torus.Visible());
  Frames(form, 10);
  EXPECT_FALSE(torus.Visible());
  EXPECT_EQ(AlphaOf(torus), 0.0f);
}

// The show as the message loop runs it on the virtual clock, without drawing, every frame
// `frameSeconds` long; the first tick on which each ramp has ended (-1: not by `lastTick`).
struct TRampEnds {
  int openingLit = -1;     // the inner point-light colour at its caps
  int presentsFull = -1;   // "presents" zoomed in to scale 1
  int presentsGone = -1;   // and spun away
  int captionGrown = -1;   // the first caption grown to its scale
  int torusBright = -1;    // the closing torus faded in
  int torusCycled = -1;    // and through one whole cycle, in a new colour
};

class LateFramesTest : public show::testing::FormTest {
 protected:
  static float AlphaOf(platform::TGLCustomSceneObject& o) { return show::testing::AlphaOf(o); }
  static void SetAlpha(platform::TGLCustomSceneObject& o, float a) {
    show::testing::SetAlpha(o, a);
  }

  TRampEnds RunShow(double frameSeconds, bool strict, int lastTick) {
    show::Tmainform form(application, player, random);
    form.AddTitle("Vantul", 3.0f);  // as the start-up leaves the form
    form.GLSpaceText1->SetVisible(false);
    SetAlpha(*form.GLHUDSprite1, 0.0f);
    SetAlpha(*form.GLFreeForm1, 0.0f);
    form.SetStrictFrames(strict);
    form.GLCadencer1->SleepLength = -1;  // frames exactly frameSeconds apart
    form.GLCadencer1->SetEnabled(true);

    const show::TTimelineState& s = form.State();
    auto& torus = *form.GLTorus1;
    TRampEnds ends;
    const auto mark = [&s](int& end, bool reached) {
      if (end < 0 && reached) end = s.Tick;
    };
    int torusTag = torus.Tag;
    const double start = clock.Now();
    for (long frame = 1; s.Tick <= lastTick && ends.torusCycled < 0; ++frame) {
      clock.WaitUntil(start + frame * frameSeconds);
      application.ProcessMessages();  // the timer's due event, then the frame clock's tick
      mark(ends.openingLit, form.GLPointLightPFXManager1->ColorInner().Blue() == 0.95f);
      mark(ends.presentsFull, s.Tick >= 26 && form.GLHUDText2->Scale().X() == 1.0f);
      mark(ends.presentsGone, s.PresentsDone);
      mark(ends.captionGrown, s.CaptionGrown);
      mark(ends.torusBright, s.Tick >= 283 && AlphaOf(torus) == 1.0f);
      mark(ends.torusCycled, torusTag == 1 && torus.Tag == 0);
      torusTag = torus.Tag;
    }
    return ends;
  }
};

// Frames of 50 ms (20 a second) run three steps each: every ramp ends within one tick of
// where it ends at 60 frames a second. With strict frames the same ramps take three times
// as long, which is what the catch-up is for.
TEST_F(LateFramesTest, RampsEndOnTimeWhenFramesTakeFiftyMilliseconds) {
  const TRampEnds sixty = RunShow(1.0 / 60, false, 330);
  // At 60 frames a second the ramps end as the show was designed: the glow is full after
  // 317 frames from tick 1, "presents" is full within its first tick, and the torus, from
  // tick 283, is bright after 334 frames and back in a new colour after 1012 (ticks last 1
  // to 1.07 s here).
  EXPECT_EQ(sixty.openingLit, 6);
  EXPECT_EQ(sixty.presentsFull, 26);
  EXPECT_EQ(sixty.presentsGone, 33);
  EXPECT_EQ(sixty.captionGrown, 42);
  EXPECT_GE(sixty.torusBright, 283 + 5);
  EXPECT_LE(sixty.torusBright, 283 + 6);
  EXPECT_GE(sixty.torusCycled, 283 + 15);
  EXPECT_LE(sixty.torusCycled, 283 + 17);

  const TRampEnds late = RunShow(0.05, false, 330);
  const std::pair<const char*, std::pair<int, int>> pairs[] = {
      {"opening lit", {sixty.openingLit, late.openingLit}},
      {"presents full", {sixty.presentsFull, late.presentsFull}},
      {"presents gone", {sixty.presentsGone, late.presentsGone}},
      {"caption grown", {sixty.captionGrown, late.captionGrown}},
      {"torus bright", {sixty.torusBright, late.torusBright}},
      {"torus cycled", {sixty.torusCycled, late.torusCycled}},
  };
  for (const auto& [name, ticks] : pairs) {
    SCOPED_TRACE(name);
    ASSERT_GE(ticks.first, 0);
    EXPECT_GE(ticks.second, ticks.first - 1);
    EXPECT_LE(ticks.second, ticks.first + 1);
  }

  const TRampEnds strict = RunShow(0.05, true, 330);
  EXPECT_EQ(strict.openingLit, -1);  // 317 frames take 16 s: the ramp-up ends at tick 10
  EXPECT_GE(strict.presentsFull, 28);  // 51 frames of 50 ms
  EXPECT_GE(strict.torusCycled, sixty.torusCycled + 20);
}

}  // namespace
