// The tick timeline: the clock, the scripted show observed event by event, the chance rules,
// random mode and the information line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "show/captions.h"
#include "effects/behaviours.h"
#include "effects/blur.h"
#include "effects/fire_fx.h"
#include "effects/particles.h"
#include "effects/point_light_pfx.h"
#include "form_fixture.h"
#include "platform/camera.h"
#include "platform/freeform.h"
#include "platform/fullscreen_viewer.h"
#include "platform/resources.h"
#include "platform/sprite.h"
#include "platform/torus.h"
#include "scheduled_captions.h"
#include "show/acts.h"
#include "text/hud_objects.h"
#include "text/space_text.h"

namespace {

using show::testing::AlphaOf;
using show::testing::Rgba;
using show::testing::SetAlpha;

using audio::testing::Describe;

// How the show loads its second tune, from memory and whole, whatever its size.
std::string SecondTuneLoad() {
  return "MusicLoad(memory, 0, " + std::to_string(platform::FindResource("song2").size()) + ", 1)";
}

// Particles a fountain has handed out (its child 0 is the template).
int LiveParticles(const effects::TGLParticles& pool) {
  return pool.Count() - 1;
}

class TimelineTest : public show::testing::FormTest {
 protected:
  // What the start-up does before the first timer event, as far as the timeline sees it.
  static void AsAfterStartUp(show::Tmainform& form) {
    form.AddTitle("Vantul", 3.0f);
    form.GLSpaceText1->SetVisible(false);
    SetAlpha(*form.GLHUDSprite1, 0.0f);
    SetAlpha(*form.GLFreeForm1, 0.0f);
  }

  // Moves the clock so that the next timer event is the first one of `tick`.
  static void NextEventStarts(show::Tmainform& form, int tick) {
    show::TTimelineState& s = form.State();
    s.TickAccumulator = tick * 100 - form.Timer1->Interval() / 10;
    s.Tick = s.TickAccumulator / 100;
  }

  static void RunUntilTick(show::Tmainform& form, int tick) {
    while (form.State().Tick < tick) form.Timer1Timer(form.Timer1);
  }

  // Reals drawn by one particle of fountain 1 outside the amok effect: its colour, then its
  // place.
  static constexpr int kFountainOneDraws = 6;
};

// ---------------------------------------------------------------------------------------------
// The clock

TEST(TickClockTest, AccumulatesIntervalTenthsAndCountsWholeHundreds) {
  struct Case {
    std::vector<std::pair<int, int>> runs;  // (interval ms, events)
    int accumulator;
    int tick;
    int chanceRange;
  };
  const Case cases[] = {
      {{{200, 1}}, 20, 0, 120},
      {{{200, 4}}, 80, 0, 120},
      {{{200, 5}}, 100, 1, 120},
      {{{100, 10}}, 100, 1, 220},
      {{{300, 3}}, 90, 0, 20},
      {{{300, 4}}, 120, 1, 20},
      {{{75, 14}}, 98, 0, 245},  // 7 a event: a tick lasts 15 events
      {{{75, 15}}, 105, 1, 245},
      {{{299, 4}}, 116, 1, 21},  // the remainder of 299 div 10 is dropped
      {{{290, 7}}, 203, 2, 30},
      {{{200, 3}, {300, 2}}, 120, 1, 20},  // the chance follows the latest interval
      {{{300, 2}, {75, 1}}, 67, 0, 245},
  };
  for (const Case& c : cases) {
    show::TTimelineState s;
    for (const auto& [interval, events] : c.runs) {
      for (int i = 0; i < events; ++i) s.AdvanceClock(interval);
    }
    EXPECT_EQ(s.TickAccumulator, c.accumulator) << c.runs.front().first;
    EXPECT_EQ(s.Tick, c.tick) << c.runs.front().first;
    EXPECT_EQ(s.ChanceRange, c.chanceRange) << c.runs.front().first;
  }
}

TEST_F(TimelineTest, AtTwoHundredMillisecondsTickZeroLastsFourEventsAndLaterTicksFive) {
  show::Tmainform form(application, player, random);
  AsAfterStartUp(form);
  std::map<int, int> eventsPerTick;
  for (int i = 0; i < 24; ++i) {
    form.Timer1Timer(form.Timer1);
    ++eventsPerTick[form.State().Tick];
    if (i == 0) {
      EXPECT_EQ(form.State().Tick, 0);
      EXPECT_EQ(Calls(), std::vector<std::string>{"MusicPlay()"});  // music on the first event
    }
  }
  EXPECT_EQ(eventsPerTick, (std::map<int, int>{{0, 4}, {1, 5}, {2, 5}, {3, 5}, {4, 5}}));
  EXPECT_EQ(Calls(), std::vector<std::string>{"MusicPlay()"});  // started once only
}

TEST_F(TimelineTest, AtTickFortyTheIntervalBecomesThreeHundredAndTheTitleAppearsAtAlphaZero) {
  show::Tmainform form(application, player, random);
  AsAfterStartUp(form);
  NextEventStarts(form, 40);
  form.Timer1Timer(form.Timer1);
  EXPECT_EQ(form.Timer1->Interval(), 300);
  EXPECT_TRUE(form.GLSpaceText1->Visible());
  EXPECT_FLOAT_EQ(AlphaOf(*form.GLSpaceText1), 0.0f);
  EXPECT_EQ(form.State().ChanceRange, 120);  // drawn from the interval the event began with
}

TEST_F(TimelineTest, TickFortyActsOnItsFirstEventOnlyAndLaterTicksStillLastASecond) {
  show::Tmainform form(application, player, random);
  AsAfterStartUp(form);
  NextEventStarts(form, 40);
  std::map<int, int> eventsPerTick;
  int alphaResets = 0;
  while (form.State().Tick < 44) {
    SetAlpha(*form.GLSpaceText1, 0.5f);
    form.Timer1Timer(form.Timer1);
    ++eventsPerTick[form.State().Tick];
    if (form.State().Tick == 40 && AlphaOf(*form.GLSpaceText1) == 0.0f) ++alphaResets;
  }
  EXPECT_EQ(alphaResets, 1);
  // 30 a event from 4000: 4 events reach 4120, 3 reach 4210, 3 reach 4300.
  EXPECT_EQ(eventsPerTick, (std::map<int, int>{{40, 4}, {41, 3}, {42, 3}, {43, 4}, {44, 1}}));
}

TEST_F(TimelineTest, ThePresentsCaptionIsHeldAtScaleZeroOnEveryEventOfTick25) {
  show::Tmainform form(application, player, random);
  AsAfterStartUp(form);
  RunUntilTick(form, 24);
  int eventsOf25 = 0;
  while (form.State().Tick < 26) {
    form.GLHUDText2->Scale().SetX(0.3f);
    form.GLHUDText2->Scale().SetY(0.3f);
    form.GLHUDText2->SetVisible(false);
    form.GLSprite1->SetVisible(true);
    form.Timer1Timer(form.Timer1);
    if (form.State().Tick != 25) continue;
    ++eventsOf25;
    EXPECT_FLOAT_EQ(form.GLHUDText2->Scale().X(), 0.0f);
    EXPECT_FLOAT_EQ(form.GLHUDText2->Scale().Y(), 0.0f);
    EXPECT_TRUE(form.GLHUDText2->Visible());
    EXPECT_FALSE(form.GLSprite1->Visible());
  }
  EXPECT_EQ(eventsOf25, 5);
  // Tick 26 leaves the zoom to the frames.
  EXPECT_FLOAT_EQ(form.GLHUDText2->Scale().X(), 0.3f);
  EXPECT_TRUE(form.GLSprite1->Visible());
}

// ---------------------------------------------------------------------------------------------
// The scripted show

// The observable state the schedule writes, as text, so that a run can be told as the list of
// changes each tick brings.
std::map<std::string, std::string> Observe(show::Tmainform& f) {
  auto onOff = [](bool v) { return std::string(v ? "on" : "off"); };
  auto num = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return std::string(text);
  };
  const show::TTimelineState& s = f.State();
  auto& fire = *f.GLFireFXManager1;
  auto* push = dynamic_cast<effects::TGLBAcceleration*>(f.GLSprite1->Behaviours().Items(0));
  const auto& inner = f.GLPointLightPFXManager1->ColorInner();
  const auto& outer = f.GLPointLightPFXManager1->ColorOuter();
  std::map<std::string, std::string> o;
  o["caption"] = f.GLHUDText2->Text();
  o["caption.visible"] = onOff(f.GLHUDText2->Visible());
  o["caption.at"] = num(f.GLHUDText2->Position().X()) + "," + num(f.GLHUDText2->Position().Y());
  o["caption.scale"] = num(f.GLHUDText2->Scale().X()) + "," + num(f.GLHUDText2->Scale().Y());
  o["caption.order"] = num(f.GLHUDText2->Index());
  o["CaptionEnd"] = num(s.CaptionEnd);
  o["opening.visible"] = onOff(f.GLSprite1->Visible());
  o["opening.push"] = num(push->Acceleration().X());
  o["title.visible"] = onOff(f.GLSpaceText1->Visible());
  o["emitter.visible"] = onOff(f.GLSpaceText2->Visible());
  o["fountain1.visible"] = onOff(f.GLParticles1->Visible());
  o["blur1.visible"] = onOff(f.GLBlur1->Visible());
  o["blur3.visible"] = onOff(f.GLBlur3->Visible());
  o["model.visible"] = onOff(f.GLFreeForm1->Visible());
  o["model.stage"] = num(f.GLFreeForm1->Tag);
  o["torus.visible"] = onOff(f.GLTorus1->Visible());
  o["torus.alpha"] = num(AlphaOf(*f.GLTorus1));
  o["logo.visible"] = onOff(f.GLHUDSprite1->Visible());
  o["logo.stage"] = num(f.GLHUDSprite1->Tag);
  o["logo.alpha"] = num(AlphaOf(*f.GLHUDSprite1));
  o["fire.stage"] = num(fire.Tag);
  o["fire.disabled"] = onOff(fire.Disabled);
  o["fire.settings"] =
      num(fire.FireRadius) + "," + num(fire.FireDensity) + "," + num(fire.MaxParticles());
  o["depthtest"] = onOff(f.GLFullScreenViewer1->Buffer().DepthTest());
  // From tick 166 the interval wanders at random.
  o["interval"] = s.Tick < 166 ? num(f.Timer1->Interval()) : "walking";
  o["BoostEnd"] = num(s.BoostEnd);
  o["SpritePushEnd"] = num(s.SpritePushEnd);
  o["AmokEnd"] = num(s.AmokEnd);
  o["titles"] = num(static_cast<double>(f.Titles().size()));
  o["pointlights"] = Rgba(inner) == "(1, 0, 0, 1)" && Rgba(outer) == "(1, 0.25, 0, 1)"
                         ? "red inside, orange outside"
                         : "other";
  // Between the chance colours of ticks 80 to 184 and 251 on, the title's is fixed.
  o["title.ambient"] = s.Tick >= 185 && s.Tick <= 250
                           ? Rgba(f.GLSpaceText1->Material().FrontProperties().Ambient())
                           : "chance";
  return o;
}

// The burst the fire manager holds, named by the (minimum speed, maximum speed, life factor)
// that explains every particle of it.
std::string NameBurst(const effects::TGLFireFXManager& fire) {
  struct Kind {
    float minSpeed, maxSpeed, life;
    const char* name;
  };
  const Kind kinds[] = {
      {1, 3, 0.5f, "(1, 3, 0.5)"}, {1, 3, 2.0f, "(1, 3, 2)"}, {2, 2, 4.0f, "(2, 2, 4)"}};
  for (const Kind& k : kinds) {
    bool all = true;
    for (int i = 0; i < fire.ParticleCount() && all; ++i) {
      const auto& p = fire.Particle(i);
      const float speed = std::sqrt(p.velocity.x * p.velocity.x + p.velocity.y * p.velocity.y +
                                    p.velocity.z * p.velocity.z);
      const float longest = static_cast<float>(fire.ParticleLife) * k.life;
      all = speed >= k.minSpeed - 1e-4f && speed <= k.maxSpeed + 1e-4f &&
            p.lifeLength >= 0.5f * longest - 1e-4f && p.lifeLength <= longest + 1e-4f;
    }
    if (all) return std::to_string(fire.ParticleCount()) + " " + k.name;
  }
  return std::to_string(fire.ParticleCount()) + " unexplained";
}

TEST_F(TimelineTest, TheScriptedShowTickByTick) {
  show::Tmainform form(application, player, random);
  random.Randomize(20240229);
  AsAfterStartUp(form);
  // The "presents" caption is not spun away without frames; tell the timeline it is gone.
  const int presentsGoneAt = 45;

  std::vector<std::string> story;
  std::vector<std::string> captions;
  std::map<std::string, std::string> before = Observe(form);
  std::size_t calls = 0;
  int fountainOne = LiveParticles(*form.GLParticles1);
  int fountainTwo = LiveParticles(*form.GLParticles2);
  std::vector<int> fountainOneMisses;  // ticks of events that did not add exactly one
  std::vector<int> fountainTwoTicks;   // ticks of events that added one
  int fountainTwoWrongPlace = 0;
  while (form.State().Tick < 290) {
    if (form.State().Tick == presentsGoneAt - 1) form.State().PresentsDone = true;
    form.GLFireFXManager1->ResetFire();
    form.Timer1Timer(form.Timer1);
    const int tick = form.State().Tick;

    for (; calls < player.calls.size(); ++calls) {
      story.push_back(std::to_string(tick) + " music " + Describe(player.calls[calls]));
    }
    if (form.GLFireFXManager1->ParticleCount() > 0) {
      story.push_back(std::to_string(tick) + " fire burst " + NameBurst(*form.GLFireFXManager1));
    }
    const std::map<std::string, std::string> after = Observe(form);
    for (const auto& [key, value] : after) {
      if (before.at(key) == value) continue;
      // The captions' own rows are told apart and held against the shared table below.
      auto& told = key == "caption" || key == "CaptionEnd" ? captions : story;
      told.push_back(std::to_string(tick) + " " + key + "=" + value);
    }
    before = after;

    const int one = LiveParticles(*form.GLParticles1);
    if (one - fountainOne != (tick >= 56 ? 1 : 0)) fountainOneMisses.push_back(tick);
    fountainOne = one;
    const int two = LiveParticles(*form.GLParticles2);
    if (two != fountainTwo) {
      fountainTwoTicks.push_back(tick);
      const auto& p = form.GLParticles2->Children(form.GLParticles2->Count() - 1)->Position();
      for (float v : {p.X(), p.Y(), p.Z()}) fountainTwoWrongPlace += (v < -1.5f || v >= 1.5f);
    }
    fountainTwo = two;
  }

  // clang-format off
  const std::vector<std::string> expected = {
      "0 music MusicPlay()",
      "20 BoostEnd=30",
      "22 SpritePushEnd=50",
      "22 opening.push=4",
      // "presents": at the centre of the 800 x 600 form, at scale 0, every event of tick 25.
      "25 caption.at=400,300",
      "25 caption.scale=0,0",
      "25 caption.visible=on",
      "25 opening.push=0",
      "25 opening.visible=off",
      "26 opening.push=4",  // the push is renewed until tick 50, the picture is hidden anyway
      "40 interval=300",
      "40 title.visible=on",
      "42 caption.at=400,530",
      "70 titles=3",
      "115 interval=200",
      "150 AmokEnd=180",
      "166 interval=walking",
      "185 BoostEnd=10000",
      "185 title.ambient=(1, 0.25, 0, 1)",
      "191 fire.disabled=off",
      "196 fire burst 256 (1, 3, 0.5)",
      "196 fire.stage=1",
      "211 fire burst 256 (1, 3, 2)",
      "211 fire.stage=2",
      "226 fire burst 512 (2, 2, 4)",
      "226 emitter.visible=off",
      "226 fire.settings=2,2,512",
      "226 fire.stage=3",
      "229 music MusicStop()",
      "229 fountain1.visible=off",
      "229 title.visible=off",
      "235 music MusicFree()",
      "235 music " + SecondTuneLoad(),
      "235 music MusicPlay()",
      "251 title.ambient=chance",
      "254 blur1.visible=off",
      "254 blur3.visible=on",
      "254 caption.order=9",
      "254 depthtest=on",
      "254 model.stage=1",
      "254 pointlights=red inside, orange outside",
      "255 emitter.visible=on",
      "255 model.stage=2",
      "255 model.visible=on",
      "278 emitter.visible=off",
      "278 logo.stage=1",
      "281 blur1.visible=on",
      "281 blur3.visible=off",
      "281 depthtest=off",
      "281 fire.disabled=on",
      "281 logo.stage=2",
      "281 logo.visible=on",
      "281 model.visible=off",
      "281 torus.alpha=0",
      "281 torus.visible=on",
      "282 emitter.visible=on",
      "282 fountain1.visible=on",
      "282 logo.alpha=1",
      "282 logo.stage=3",
  };
  // clang-format on
  EXPECT_EQ(story, expected);
  std::vector<std::string> scheduled;
  for (const show::testing::TCaption& c : show::testing::kScheduled) {
    scheduled.push_back(std::to_string(c.tick) + " CaptionEnd=" + std::to_string(c.end));
    scheduled.push_back(std::to_string(c.tick) + " caption=" + c.text);
  }
  EXPECT_EQ(captions, scheduled);

  EXPECT_TRUE(fountainOneMisses.empty()) << "first at tick " << fountainOneMisses.front();
  ASSERT_FALSE(fountainTwoTicks.empty());
  EXPECT_GE(fountainTwoTicks.front(), 120);
  EXPECT_LE(fountainTwoTicks.back(), 134);
  // A one-in-two chance on each of the 75 events of ticks 120 to 134.
  EXPECT_GT(fountainTwoTicks.size(), 20u);
  EXPECT_LT(fountainTwoTicks.size(), 55u);
  EXPECT_EQ(fountainTwoWrongPlace, 0);
}

// ---------------------------------------------------------------------------------------------
// The point-light acceleration over the opening

TEST_F(TimelineTest, TheOpeningBoostsThenSwingsThePointLightsAndBringsThemBack) {
  show::Tmainform form(application, player, random);
  AsAfterStartUp(form);
  platform::TGLCoordinates& acc = form.GLPointLightPFXManager1->Acceleration();
  RunUntilTick(form, 20);
  EXPECT_FLOAT_EQ(acc.X(), 0.4f);  // boosted from the first event of tick 20
  EXPECT_FLOAT_EQ(acc.Z(), 0.0f);
  RunUntilTick(form, 27);                    // 35 events of +0.4
  EXPECT_NEAR(acc.X(), 14.4f - 1.0f, 1e-4);  // then +0.4 and -1 on the first of tick 27
  EXPECT_FLOAT_EQ(acc.Z(), 0.5f);
  RunUntilTick(form, 30);                   // 15 events of +0.4 -1 while X stays positive: Z grows
  EXPECT_NEAR(acc.X(), 5.0f - 1.0f, 1e-4);  // the boost ended at 30: only -1
  EXPECT_NEAR(acc.Z(), 8.0f, 1e-4);
  RunUntilTick(form, 40);
  EXPECT_FLOAT_EQ(acc.X(), -15.0f);  // bottom
  EXPECT_FLOAT_EQ(acc.Z(), 0.0f);    // falls while X is negative, not below 0
  RunUntilTick(form, 45);
  EXPECT_FLOAT_EQ(acc.X(), -15.0f);

  form.State().PresentsDone = true;  // the caption has spun away: X comes back by 0.4
  form.Timer1Timer(form.Timer1);
  EXPECT_NEAR(acc.X(), -14.6f, 1e-4);
  EXPECT_FLOAT_EQ(acc.Z(), 0.0f);
  RunUntilTick(form, 59);
  EXPECT_FLOAT_EQ(acc.X(), 0.0f);  // not past 0
  acc.SetX(-5.0f);
  int laterEventsOf59 = 0;
  for (form.Timer1Timer(form.Timer1); form.State().Tick == 59; form.Timer1Timer(form.Timer1)) {
    ++laterEventsOf59;
  }
  ASSERT_GT(laterEventsOf59, 0);
  const float atSixty = acc.X();
  EXPECT_NEAR(atSixty, -5.0f + 0.4f * static_cast<float>(laterEventsOf59), 1e-4);
  form.Timer1Timer(form.Timer1);
  EXPECT_EQ(acc.X(), atSixty);  // from tick 60 nothing moves it
}

// The swing of the point lights while the boost lasts, one event per row.
TEST_F(TimelineTest, WhileTheBoostLastsThePointLightsSwingBetweenTheBounds) {
  struct Row {
    float x, z;
    int direction;
    float wantX, wantZ;
    int wantDirection;
  };
  // At tick 300: no +0.4 of the opening boost (it stops at 280).
  const Row rows[] = {
      {-14, 0, 0, -15, -1.5f, 1},  // reaches the bottom: turns
      {-15, -14, 1, -13, -15, 1},  // Z falls while X is negative, to -15 at most
      {14, 14, 1, 15, 15, 0},      // reaches the top: turns; Z rises to 15 at most
      {0, 0, 0, -2, 1.5f, 0},      // X of 0 counts as positive for Z
      {-3, 2, 1, -1, 0.5f, 1},
  };
  show::Tmainform form(application, player, random);
  AsAfterStartUp(form);
  auto& pl = *form.GLPointLightPFXManager1;
  form.State().BoostEnd = 320;
  form.State().CaptionEnd = 100000;
  form.GLFireFXManager1->Tag = 3;
  form.GLFreeForm1->Tag = 2;
  form.GLHUDSprite1->Tag = 3;
  form.GLFireFXManager1->Disabled = true;
  for (const Row& row : rows) {
    pl.Acceleration().SetX(row.x);
    pl.Acceleration().SetZ(row.z);
    pl.Tag = row.direction;
    form.GLSprite1->SetVisible(true);
    NextEventStarts(form, 300);
    form.Timer1Timer(form.Timer1);
    EXPECT_FLOAT_EQ(pl.Acceleration().X(), row.wantX) << row.x << " " << row.z;
    EXPECT_FLOAT_EQ(pl.Acceleration().Z(), row.wantZ) << row.x << " " << row.z;
    EXPECT_EQ(pl.Tag, row.wantDirection) << row.x << " " << row.z;
    EXPECT_FALSE(form.GLSprite1->Visible());
  }
  // From tick 281 the swing does not light the fire again.
  EXPECT_TRUE(form.GLFireFXManager1->Disabled);
  EXPECT_FALSE(form.GLSpaceText1->Visible());

  // Once the boost is over nothing swings.
  form.State().BoostEnd = 300;
  pl.Acceleration().SetX(3.0f);
  NextEventStarts(form, 300);
  form.Timer1Timer(form.Timer1);
  EXPECT_FLOAT_EQ(pl.Acceleration().X(), 3.0f);
}

TEST_F(TimelineTest, AtTick191TheSwingLightsTheFireAndTheOpeningBoostStillAdds) {
  show::Tmainform form(application, player, random);
  AsAfterStartUp(form);
  auto& acc = form.GLPointLightPFXManager1->Acceleration();
  form.State().BoostEnd = 10000;
  form.State().CaptionEnd = 100000;
  form.GLFireFXManager1->Disabled = true;
  acc.SetX(-13.0f);
  acc.SetZ(14.0f);
  NextEventStarts(form, 191);
  form.Timer1Timer(form.Timer1);
  EXPECT_FALSE(form.GLFireFXManager1->Disabled);
  EXPECT_TRUE(form.GLSpaceText1->Visible());
  EXPECT_NEAR(acc.X(), -13.0f + 0.4f - 2.0f, 1e-4);
  EXPECT_FLOAT_EQ(acc.Z(), 12.5f);
  form.Timer1Timer(form.Timer1);
  EXPECT_FLOAT_EQ(acc.X(), -15.0f);  // -14.2 - 2 stops at the bottom
  EXPECT_EQ(form.GLPointLightPFXManager1->Tag, 1);
  form.Timer1Timer(form.Timer1);
  EXPECT_NEAR(acc.X(), -15.0f + 0.4f + 2.0f, 1e-4);

  // The opening boost's +0.4 goes on under the swing until tick 279.
  for (const auto& [tick, want] : {std::pair{279, 2.4f}, std::pair{280, 2.0f}}) {
    acc.SetX(0.0f);
    form.GLPointLightPFXManager1->Tag = 1;
    NextEventStarts(form, tick);
    form.Timer1Timer(form.Timer1);
    EXPECT_NEAR(acc.X(), want, 1e-4) << tick;
  }

  // Before tick 191 the swing does not run.
  form.GLFireFXManager1->Disabled = true;
  NextEventStarts(form, 190);
  form.Timer1Timer(form.Timer1);
  EXPECT_TRUE(form.GLFireFXManager1->Disabled);
}

// ---------------------------------------------------------------------------------------------
// Captions that are skipped while another is still on screen

TEST_F(TimelineTest, ACaptionStillOnScreenSkipsTheNextOneWithItsExtraActions) {
  struct Row {
    int tick;
    std::function<std::string(show::Tmainform&)> extra;  // what the row does besides the caption
  };
  const Row rows[] = {
      {70, [](show::Tmainform& f) { return std::to_string(f.Titles().size()); }},
      {115, [](show::Tmainform& f) { return std::to_string(f.Timer1->Interval()); }},
      {185,
       [](show::Tmainform& f) {
         return std::to_string(f.State().BoostEnd) + " " +
                Rgba(f.GLSpaceText1->Material().FrontProperties().Ambient());
       }},
      {229,
       [](show::Tmainform& f) {
         return std::string(f.GLSpaceText1->Visible() ? "title " : "") +
                (f.GLParticles1->Visible() ? "fountain" : "");
       }},
      {235, [this](show::Tmainform&) { return std::to_string(player.calls.size()); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tick);
    show::Tmainform form(application, player, random);
    AsAfterStartUp(form);
    form.GLSpaceText1->SetVisible(true);
    form.GLSpaceText1->Material().FrontProperties().Ambient().SetColor(0.5f, 0.5f, 0.5f, 1.0f);
    form.Timer1->SetInterval(250);
    form.GLHUDText2->SetText("earlier");
    form.State().MusicStarted = true;
    player.calls.clear();
    const std::string extraBefore = row.extra(form);

    form.State().CaptionEnd = row.tick;  // the earlier caption ends on this very tick
    NextEventStarts(form, row.tick);
    form.Timer1Timer(form.Timer1);
    EXPECT_EQ(form.GLHUDText2->Text(), "earlier");
    EXPECT_EQ(form.State().CaptionEnd, row.tick);
    EXPECT_EQ(row.extra(form), extraBefore);
    EXPECT_EQ(Calls(), std::vector<std::string>{});

    form.Timer1->SetInterval(250);
    form.State().CaptionEnd = row.tick - 1;  // gone: the next event of the tick shows it
    form.Timer1Timer(form.Timer1);
    EXPECT_EQ(form.GLHUDText2->Text(), show::CaptionAt(row.tick)->text);
    EXPECT_NE(row.extra(form), extraBefore);
    if (row.tick == 229) {
      EXPECT_EQ(Calls(), std::vector<std::string>{"MusicStop()"});
    }
    if (row.tick == 235) {
      EXPECT_EQ(Calls(),
                (std::vector<std::string>{"MusicFree()", SecondTuneLoad(), "MusicPlay()"}));
    }
    player.calls.clear();
  }
}

// ---------------------------------------------------------------------------------------------
// Chance rules. One seed replays one show: the tests pick seeds whose draws, taken in the
// order the rules take them, come out as the case needs, and check that the handler took
// exactly those draws.

// One draw: a real when `below` is 0, else an integer below it that must lie in lo..hi.
struct Draw {
  int below = 0;
  int lo = 0;
  int hi = 1 << 30;
};
using Plan = std::vector<Draw>;

Plan Reals(int n) {
  return Plan(static_cast<std::size_t>(n), Draw{});
}
Draw Zero(int below) {
  return {below, 0, 0};
}
Draw Exactly(int below, int value) {
  return {below, value, value};
}
Draw NotZero(int below) {
  return {below, 1, below - 1};
}
Draw Any(int below) {
  return {below, 0, below - 1};
}
Plan operator+(Plan a, const Plan& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::uint32_t SeedFor(const Plan& plan) {
  for (std::uint32_t seed = 1; seed < 50000000u; ++seed) {
    platform::TRandom r(seed);
    bool fits = true;
    for (const Draw& d : plan) {
      if (d.below == 0) {
        r.Random();
        continue;
      }
      const int v = r.Random(d.below);
      if (v < d.lo || v > d.hi) {
        fits = false;
        break;
      }
    }
    if (fits) return seed;
  }
  ADD_FAILURE() << "no seed fits the plan";
  return 0;
}

// The values the plan's draws take from `seed`.
std::vector<double> Replay(std::uint32_t seed, const Plan& plan) {
  platform::TRandom r(seed);
  std::vector<double> values;
  for (const Draw& d : plan) values.push_back(d.below == 0 ? r.Random() : r.Random(d.below));
  return values;
}

// The generator has made exactly `count` draws since it was seeded with `seed`.
::testing::AssertionResult TookDraws(const platform::TRandom& used, std::uint32_t seed,
                                     std::size_t count) {
  platform::TRandom probe = used;
  const double next = probe.Random();
  platform::TRandom replay(seed);
  for (std::size_t taken = 0; taken <= count + 40; ++taken) {
    platform::TRandom ahead = replay;
    if (ahead.Random() == next) {
      if (taken == count) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << taken << " draws, not " << count;
    }
    replay.Random();
  }
  return ::testing::AssertionFailure() << "more than " << count + 40 << " draws";
}

class ChanceTest : public TimelineTest {
 protected:
  // Everything that draws besides the rules under test is kept from drawing (the title's alpha
  // and pitch away from their bounds, the interval away from its), captions are held off, and
  // the next event is the first of `tick` at 200 ms (a chance of 1 in 120).
  void Prepare(show::Tmainform& form, int tick, std::uint32_t seed) {
    form.State().CaptionEnd = 100000;
    SetAlpha(*form.GLSpaceText1, 0.5f);
    form.GLSpaceText1->Behaviours().GetByClass<effects::TGLBInertia>()->PitchSpeed = 25.0f;
    form.Timer1->SetInterval(200);
    form.GLPointLightPFXManager1->ColorInner().SetColor(0.5f, 0.5f, 0.5f, 1.0f);
    form.GLPointLightPFXManager1->ColorOuter().SetColor(0.25f, 0.25f, 0.25f, 1.0f);
    TitleAmbient(form).SetColor(0.75f, 0.75f, 0.75f, 1.0f);
    NextEventStarts(form, tick);
    random.Randomize(seed);
  }
  static platform::TGLColor& TitleAmbient(show::Tmainform& form) {
    return form.GLSpaceText1->Material().FrontProperties().Ambient();
  }
  static std::string PointLights(show::Tmainform& form) {
    return Rgba(form.GLPointLightPFXManager1->ColorInner()) + " " +
           Rgba(form.GLPointLightPFXManager1->ColorOuter());
  }
  const std::string untouchedLights = "(0.5, 0.5, 0.5, 1) (0.25, 0.25, 0.25, 1)";
  const std::string untouchedTitle = "(0.75, 0.75, 0.75, 1)";
};

TEST_F(ChanceTest, PointLightColoursChangeOnAZeroDrawBelowTheChanceRange) {
  show::Tmainform form(application, player, random);
  AsAfterStartUp(form);
  // At tick 66 only the fountain's new particle draws before the rule.
  {
    SCOPED_TRACE("white inside, yellow outside");
    const Plan plan = Reals(kFountainOneDraws) + Plan{Zero(120), Zero(3)};
    const std::uint32_t seed = SeedFor(plan);
    Prepare(form, 66, seed);
    form.Timer1Timer(form.Timer1);
    EXPECT_EQ(PointLights(form), "(1, 1, 1, 1) (1, 1, 0, 1)");
    EXPECT_TRUE(TookDraws(random, seed, plan.size()));
  }
  for (int k : {1, 2}) {
    SCOPED_TRACE("random colours");
    const Plan plan = Reals(kFountainOneDraws) + Plan{Zero(120), Exactly(3, k)} + Reals(6);
    const std::uint32_t seed = SeedFor(plan);
    const std::vector<double> v = Replay(seed, plan);
    Prepare(form, 66, seed);
    form.Timer1Timer(form.Timer1);
    EXPECT_EQ(PointLights(form), Rgba(v[8], v[9], v[10]) + " " + Rgba(v[11], v[12], v[13]));
    EXPECT_TRUE(TookDraws(random, seed, plan.size()));
  }
  {
    SCOPED_TRACE("no zero");
    const Plan plan = Reals(kFountainOneDraws) + Plan{NotZero(120)};
    const std::uint32_t seed = SeedFor(plan);
    Prepare(form, 66, seed);
    form.Timer1Timer(form.Timer1);
    EXPECT_EQ(PointLights(form), untouchedLights);
    EXPECT_TRUE(TookDraws(random, seed, plan.size()));
  }
  EXPECT_EQ(Rgba(TitleAmbient(form)), untouchedTitle);
}

TEST_F(ChanceTest, TitleColourChangesOnAZeroDrawBelowTheChanceRange) {
  show::Tmainform form(application, player, random);
  AsAfterStartUp(form);
  // At tick 100 the point-light rule draws first (and misses here).
  const Plan before = Reals(kFountainOneDraws) + Plan{NotZero(120)};
  {
    SCOPED_TRACE("orange");
    const Plan plan = before + Plan{Zero(120), Zero(3)};
    const std::uint32_t seed = SeedFor(plan);
    Prepare(form, 100, seed);
    form.Timer1Timer(form.Timer1);
    EXPECT_EQ(Rgba(TitleAmbient(form)), "(1, 0.25, 0, 1)");
    EXPECT_TRUE(TookDraws(random, seed, plan.size()));
  }
  for (int k : {1, 2}) {
    SCOPED_TRACE("a random colour");
    const Plan plan = before + Plan{Zero(120), Exactly(3, k)} + Reals(3);
    const std::uint32_t seed = SeedFor(plan);
    const std::vector<double> v = Replay(seed, plan);
    Prepare(form, 100, seed);
    form.Timer1Timer(form.Timer1);
    EXPECT_EQ(Rgba(TitleAmbient(form)), Rgba(v[9], v[10], v[11]));
    EXPECT_TRUE(TookDraws(random, seed, plan.size()));
  }
  {
    SCOPED_TRACE("no zero");
    const Plan plan = before + Plan{NotZero(120)};
    const std::uint32_t seed = SeedFor(plan);
    Prepare(form, 100, seed);
    form.Timer1Timer(form.Timer1);
    EXPECT_EQ(Rgba(TitleAmbient(form)), untouchedTitle);
    EXPECT_TRUE(TookDraws(random, seed, plan.size()));
  }
  EXPECT_EQ(PointLights(form), untouchedLights);
}

// The two colour rules draw only inside their windows of ticks: the same draws (a zero, then
// a zero below 3, then a miss) land on whichever rule is open first.
TEST_F(ChanceTest, TheColourRulesDrawOnlyInsideTheirWindows) {
  struct Row {
    int tick;
    const char* changes;  // "lights", "title" or "nothing"
    std::size_t draws;
  };
  const Row rows[] = {
      {65, "nothing", 6}, {66, "lights", 8},  {79, "lights", 8},  {80, "lights", 9},
      {184, "lights", 9}, {185, "lights", 8}, {249, "lights", 8}, {250, "nothing", 6},
      {251, "title", 8},  {290, "title", 8},  {291, "lights", 9},
  };
  const Plan plan = Reals(kFountainOneDraws) + Plan{Zero(120), Zero(3), NotZero(120)};
  const std::uint32_t seed = SeedFor(plan);
  show::Tmainform form(application, player, random);
  AsAfterStartUp(form);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tick);
    Prepare(form, row.tick, seed);
    form.Timer1Timer(form.Timer1);
    const std::string want = row.changes;
    EXPECT_EQ(PointLights(form) != untouchedLights, want == "lights");
    EXPECT_EQ(Rgba(TitleAmbient(form)) != untouchedTitle, want == "title");
    if (want == "lights") {
      EXPECT_EQ(PointLights(form), "(1, 1, 1, 1) (1, 1, 0, 1)");
    }
    if (want == "title") {
      EXPECT_EQ(Rgba(TitleAmbient(form)), "(1, 0.25, 0, 1)");
    }
    EXPECT_TRUE(TookDraws(random, seed, row.draws));
  }
}

TEST_F(ChanceTest, FountainTwoBurstsByHalfChancesFromTick120To134) {
  const Plan yes = Reals(kFountainOneDraws) + Plan{NotZero(120), NotZero(120), Zero(2)} + Reals(3) +
                   Plan{Any(40), Any(2)} + Reals(3);
  const std::uint32_t seed = SeedFor(yes);
  const std::vector<double> v = Replay(seed, yes);
  struct Row {
    int tick;
    bool makes;
    std::size_t draws;
  };
  const Row rows[] = {
      {119, false, 8}, {120, true, yes.size()}, {134, true, yes.size()}, {135, false, 8}};
  show::Tmainform form(application, player, random);
  AsAfterStartUp(form);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tick);
    const int before = LiveParticles(*form.GLParticles2);
    Prepare(form, row.tick, seed);
    form.Timer1Timer(form.Timer1);
    ASSERT_EQ(LiveParticles(*form.GLParticles2), before + (row.makes ? 1 : 0));
    EXPECT_TRUE(TookDraws(random, seed, row.draws));
    if (!row.makes) continue;
    const auto& at = form.GLParticles2->Children(form.GLParticles2->Count() - 1)->Position();
    // The place is drawn last: x, y, z.
    EXPECT_FLOAT_EQ(at.X(), static_cast<float>((v[yes.size() - 3] - 0.5) * 3.0));
    EXPECT_FLOAT_EQ(at.Y(), static_cast<float>((v[yes.size() - 2] - 0.5) * 3.0));
    EXPECT_FLOAT_EQ(at.Z(), static_cast<float>((v[yes.size() - 1] - 0.5) * 3.0));
  }
  // A draw of 1 makes none.
  const Plan no = Reals(kFountainOneDraws) + Plan{NotZero(120), NotZero(120), Exactly(2, 1)};
  const std::uint32_t noSeed = SeedFor(no);
  const int before = LiveParticles(*form.GLParticles2);
  Prepare(form, 127, noSeed);
  form.Timer1Timer(form.Timer1);
  EXPECT_EQ(LiveParticles(*form.GLParticles2), before);
  EXPECT_TRUE(TookDraws(random, noSeed, no.size()));
}

// The walks of the title's alpha, its pitch speed and the interval start on their ticks.
TEST_F(ChanceTest, TheTimerWalksStartOnTheirTicks) {
  struct Row {
    int tick;
    float alpha, pitch;
    int interval;
  };
  // Away from their bounds the walks draw nothing and step up (alpha, pitch) or down
  // (interval).
  const Row rows[] = {{39, 0.5f, 25, 200},  {41, 0.53f, 25, 200},  {75, 0.53f, 25, 200},
                      {76, 0.53f, 27, 200}, {165, 0.53f, 27, 200}, {166, 0.53f, 27, 199}};
  show::Tmainform form(application, player, random);
  AsAfterStartUp(form);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tick);
    const Plan plan = Reals(row.tick >= 56 ? kFountainOneDraws : 0) +
                      (row.tick >= 66 ? Plan{NotZero(120)} : Plan{}) +
                      (row.tick >= 80 ? Plan{NotZero(120)} : Plan{});
    const std::uint32_t seed = SeedFor(plan);
    Prepare(form, row.tick, seed);
    form.Timer1Timer(form.Timer1);
    EXPECT_FLOAT_EQ(AlphaOf(*form.GLSpaceText1), row.alpha);
    EXPECT_FLOAT_EQ(form.GLSpaceText1->Behaviours().GetByClass<effects::TGLBInertia>()->PitchSpeed,
                    row.pitch);
    EXPECT_EQ(form.Timer1->Interval(), row.interval);
    EXPECT_TRUE(TookDraws(random, seed, plan.size()));
  }
}

// ---------------------------------------------------------------------------------------------
// Random mode

class RandomModeTest : public ChanceTest {
 protected:
  // Tick 300 of random mode after a space press: the scripted stages are done, the boost is
  // off (BoostEnd 0), every other deadline is unset.
  void PrepareRandomMode(show::Tmainform& form, std::uint32_t seed) {
    show::TTimelineState& s = form.State();
    s.RandomMode = true;
    s.MusicStarted = true;
    s.BoostEnd = 0;
    form.GLFireFXManager1->Tag = 3;
    form.GLFreeForm1->Tag = 2;
    form.GLHUDSprite1->Tag = 3;
    form.GLFireFXManager1->Disabled = true;
    Prepare(form, 300, seed);
  }
  // What draws before the random rules at tick 300: the fountain's particle and the two colour
  // rules, both missing.
  static Plan Before() { return Reals(kFountainOneDraws) + Plan{NotZero(120), NotZero(120)}; }
  // Fountain 2's particle: colour, size, picture format, place.
  static Plan FountainTwo() { return Reals(3) + Plan{Any(40), Any(2)} + Reals(3); }
};

TEST_F(RandomModeTest, EachRuleActsOnItsDrawAndAtMostOneActsPerEvent) {
  struct Row {
    const char* name;
    std::function<void(show::Tmainform&)> setup;
    Plan after;  // the draws after those of Before()
    std::function<void(show::Tmainform&, const std::vector<double>&)> check;
  };
  const auto none = [](show::Tmainform&) {};
  // Indexes into the replayed draws: Before() takes 8, c is the 9th.
  constexpr std::size_t kC = 8;
  const Row rows[] = {
      {"amok on c = 0",
       none,
       {Exactly(720, 0), Any(30)},
       [](show::Tmainform& f, const std::vector<double>& v) {
         EXPECT_EQ(f.State().AmokEnd, 300 + 17 + static_cast<int>(v[kC + 1]));
       }},
      {"hulk on c = 5, with its first particle", none,
       Plan{Exactly(720, 5), Any(30), Zero(2)} + FountainTwo(),
       [this](show::Tmainform& f, const std::vector<double>& v) {
         EXPECT_EQ(f.State().HulkEnd, 300 + 11 + static_cast<int>(v[kC + 1]));
         EXPECT_EQ(LiveParticles(*f.GLParticles2), 1);
       }},
      {"model on c = 4",
       none,
       {Exactly(720, 4), Any(18)},
       [](show::Tmainform& f, const std::vector<double>& v) {
         EXPECT_EQ(f.State().ModelEnd, 300 + 10 + static_cast<int>(v[kC + 1]));
         EXPECT_EQ(f.GLFreeForm1->Material().BlendingMode(), platform::bmModulate);
         EXPECT_FLOAT_EQ(AlphaOf(*f.GLFreeForm1), 0.7f);
         EXPECT_TRUE(f.GLFreeForm1->Visible());
       }},
      // The boost could act too (BoostEnd 0 has passed) but only the first rule that applies
      // acts: its draw is not taken.
      {"fire on c = 3",
       none,
       {Exactly(720, 3), Any(30)},
       [](show::Tmainform& f, const std::vector<double>& v) {
         EXPECT_FALSE(f.GLFireFXManager1->Disabled);
         EXPECT_EQ(f.State().FireEnd, 300 + 10 + static_cast<int>(v[kC + 1]));
         EXPECT_EQ(f.State().BoostEnd, 0);
       }},
      {"torus on c = 2", none, Plan{Exactly(720, 2), Any(29)} + Reals(3),
       [](show::Tmainform& f, const std::vector<double>& v) {
         EXPECT_EQ(f.State().TorusEnd, 300 + 10 + static_cast<int>(v[kC + 1]));
         EXPECT_FLOAT_EQ(AlphaOf(*f.GLTorus1), 0.0f);
         EXPECT_EQ(Rgba(f.GLTorus1->Material().FrontProperties().Emission()),
                   Rgba(v[kC + 2], v[kC + 3], v[kC + 4]));
         EXPECT_TRUE(f.GLTorus1->Visible());
       }},
      {"boost on a second draw of 1",
       none,
       {Exactly(720, 1), Exactly(600, 1), Any(30)},
       [](show::Tmainform& f, const std::vector<double>& v) {
         EXPECT_EQ(f.State().BoostEnd, 300 + 15 + static_cast<int>(v[kC + 2]));
       }},
      {"no boost on a second draw other than 1",
       none,
       {Any(720), {600, 2, 599}},
       [](show::Tmainform& f, const std::vector<double>&) {
         EXPECT_EQ(f.State().BoostEnd, 0);
         EXPECT_EQ(f.State().AmokEnd, -1);
       }},
      {"a deadline not yet passed is not renewed",
       [](show::Tmainform& f) { f.State().AmokEnd = 300; },
       {Exactly(720, 0), {600, 2, 599}},
       [](show::Tmainform& f, const std::vector<double>&) { EXPECT_EQ(f.State().AmokEnd, 300); }},
      {"a boost still on takes no second draw",
       [](show::Tmainform& f) { f.State().BoostEnd = 301; },
       {Exactly(720, 1)},
       [](show::Tmainform& f, const std::vector<double>&) { EXPECT_EQ(f.State().BoostEnd, 301); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    show::Tmainform form(application, player, random);
    AsAfterStartUp(form);
    const Plan plan = Before() + row.after;
    const std::uint32_t seed = SeedFor(plan);
    PrepareRandomMode(form, seed);
    row.setup(form);
    const int fountainTwo = LiveParticles(*form.GLParticles2);
    form.Timer1Timer(form.Timer1);
    row.check(form, Replay(seed, plan));
    EXPECT_TRUE(TookDraws(random, seed, plan.size()));
    if (std::string(row.name).find("hulk") == std::string::npos) {
      EXPECT_EQ(LiveParticles(*form.GLParticles2), fountainTwo);
    }
  }
}

TEST_F(RandomModeTest, DeadlinesEndTheirEffectsOnTheirTick) {
  // c of 6 or more matches none of the rules; the boost's second draw misses where it is taken.
  const Plan quiet = Before() + Plan{{720, 6, 719}, {600, 2, 599}};
  {
    SCOPED_TRACE("hulk: fountain 2 gets a particle on a zero of a half chance");
    const Plan plan = quiet + Plan{Zero(2)} + FountainTwo();
    const std::uint32_t seed = SeedFor(plan);
    show::Tmainform form(application, player, random);
    AsAfterStartUp(form);
    PrepareRandomMode(form, seed);
    form.State().HulkEnd = 301;
    form.Timer1Timer(form.Timer1);
    EXPECT_EQ(LiveParticles(*form.GLParticles2), 1);
    EXPECT_TRUE(TookDraws(random, seed, plan.size()));

    const Plan miss = quiet + Plan{Exactly(2, 1)};
    const std::uint32_t missSeed = SeedFor(miss);
    Prepare(form, 300, missSeed);
    form.Timer1Timer(form.Timer1);
    EXPECT_EQ(LiveParticles(*form.GLParticles2), 1);
    EXPECT_TRUE(TookDraws(random, missSeed, miss.size()));

    form.State().HulkEnd = 300;  // over: no draw
    Prepare(form, 300, seed);
    form.Timer1Timer(form.Timer1);
    EXPECT_TRUE(TookDraws(random, seed, quiet.size()));
  }
  {
    SCOPED_TRACE("model, fire and boost end");
    const Plan plan = Before() + Plan{{720, 6, 719}};  // the boost ends now: no second draw
    const std::uint32_t seed = SeedFor(plan);
    show::Tmainform form(application, player, random);
    AsAfterStartUp(form);
    PrepareRandomMode(form, seed);
    form.State().ModelEnd = 300;
    form.State().FireEnd = 300;
    form.State().BoostEnd = 300;
    form.GLFreeForm1->SetVisible(true);
    form.GLFireFXManager1->Disabled = false;
    form.GLPointLightPFXManager1->Acceleration().SetX(7.0f);
    form.GLPointLightPFXManager1->Acceleration().SetZ(-3.0f);
    form.Timer1Timer(form.Timer1);
    EXPECT_FALSE(form.GLFreeForm1->Visible());
    EXPECT_TRUE(form.GLFireFXManager1->Disabled);
    EXPECT_FLOAT_EQ(form.GLPointLightPFXManager1->Acceleration().X(), 0.0f);
    EXPECT_FLOAT_EQ(form.GLPointLightPFXManager1->Acceleration().Z(), 0.0f);
    EXPECT_TRUE(TookDraws(random, seed, plan.size()));

    // A tick later they are left alone.
    form.GLFreeForm1->SetVisible(true);
    form.GLFireFXManager1->Disabled = false;
    form.GLPointLightPFXManager1->Acceleration().SetX(7.0f);
    const Plan next = quiet;
    const std::uint32_t nextSeed = SeedFor(next);
    Prepare(form, 301, nextSeed);
    form.Timer1Timer(form.Timer1);
    EXPECT_TRUE(form.GLFreeForm1->Visible());
    EXPECT_FALSE(form.GLFireFXManager1->Disabled);
    EXPECT_FLOAT_EQ(form.GLPointLightPFXManager1->Acceleration().X(), 7.0f);
    EXPECT_TRUE(TookDraws(random, nextSeed, next.size()));
  }
}

TEST_F(RandomModeTest, TheRandomRulesRunOnlyInRandomModeFromTick288) {
  struct Row {
    bool randomMode;
    int tick;
    Plan plan;  // everything the event draws
  };
  // The fountain draws, then the title colour rule (from 251) and the point-light rule (from
  // 291), both missing; in random mode a c that matches no rule and a missed boost draw.
  const Plan randomRules = Plan{{720, 6, 719}, {600, 2, 599}};
  const Plan to290 = Reals(kFountainOneDraws) + Plan{NotZero(120)};
  const Plan from291 = to290 + Plan{NotZero(120)};
  const Row rows[] = {{true, show::kFirstRandomTick - 1, to290},
                      {true, show::kFirstRandomTick, to290 + randomRules},
                      {false, show::kFirstRandomTick, to290},
                      {false, 300, from291},
                      {true, 300, from291 + randomRules}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tick);
    show::Tmainform form(application, player, random);
    AsAfterStartUp(form);
    const std::uint32_t seed = SeedFor(row.plan);
    PrepareRandomMode(form, seed);
    form.State().RandomMode = row.randomMode;
    Prepare(form, row.tick, seed);
    form.Timer1Timer(form.Timer1);
    EXPECT_TRUE(TookDraws(random, seed, row.plan.size()));
  }
}

// ---------------------------------------------------------------------------------------------
// The information line

TEST_F(TimelineTest, TheInformationLineShowsTheStateWhileVisible) {
  struct Row {
    int accumulator;  // before the event
    int interval;
    float upZ, pitch, focal, alpha;
    int amokEnd, hulkEnd, boostEnd;
    bool demoMode;
    const char* line;
  };
  const Row rows[] = {
      // Halves round to even.
      {680, 200, 0.0625f, 2.5f, 146.5f, 0.5f, 8, 7, -1, true,
       "7 Z62 P2 I200 F146 T0 AMOKEFFECT DEMOMODE"},
      {29993, 75, -0.0625f, 3.5f, 147.5f, 1.0f, -1, 301, 301, false,
       "300 Z-62 P4 I75 F148 T1 HULK BOOST"},
      {0, 290, 0.7f, 50.0f, 146.42857f, 0.0f, 1, 1, 1, false,
       "0 Z700 P50 I290 F146 T0 AMOKEFFECT HULK BOOST"},
      {12000, 100, -0.4996f, 0.0f, 90.0f, 0.49f, 120, 120, 120, false, "120 Z-500 P0 I100 F90 T0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    show::Tmainform form(application, player, random);
    show::TTimelineState& s = form.State();
    s.TickAccumulator = row.accumulator;
    s.AmokEnd = row.amokEnd;
    s.HulkEnd = row.hulkEnd;
    s.BoostEnd = row.boostEnd;
    s.DemoMode = row.demoMode;
    s.MusicStarted = true;
    form.Timer1->SetInterval(row.interval);
    form.GLCamera1->Up().SetZ(row.upZ);
    form.GLSpaceText1->Behaviours().GetByClass<effects::TGLBInertia>()->PitchSpeed = row.pitch;
    form.GLCamera1->SetFocalLength(row.focal);
    SetAlpha(*form.GLSpaceText1, row.alpha);
    form.GLHUDText1->SetVisible(true);
    form.Timer1Timer(form.Timer1);
    EXPECT_EQ(form.GLHUDText1->Text(), row.line);
  }
}

TEST_F(TimelineTest, TheInformationLineIsLeftAloneWhileHiddenAndShowsTheValuesBeforeTheRules) {
  show::Tmainform form(application, player, random);
  AsAfterStartUp(form);
  form.GLHUDText1->SetText("old");
  NextEventStarts(form, 40);
  form.Timer1Timer(form.Timer1);
  EXPECT_EQ(form.GLHUDText1->Text(), "old");

  form.GLHUDText1->SetVisible(true);
  form.Timer1->SetInterval(200);
  NextEventStarts(form, 40);
  SetAlpha(*form.GLSpaceText1, 1.0f);
  form.Timer1Timer(form.Timer1);
  // Tick 40 sets the interval to 300 and the title's alpha to 0 after the line was made.
  EXPECT_EQ(form.Timer1->Interval(), 300);
  EXPECT_EQ(form.GLHUDText1->Text().substr(0, 3), "40 ");
  EXPECT_NE(form.GLHUDText1->Text().find(" I200 "), std::string::npos);
  EXPECT_NE(form.GLHUDText1->Text().find(" T1"), std::string::npos);
}

TEST_F(TimelineTest, WithoutDemoModeTheClockRunsButNoRuleActs) {
  show::Tmainform form(application, player, random);
  AsAfterStartUp(form);
  form.State().DemoMode = false;
  form.Timer1->SetInterval(300);
  RunUntilTick(form, 300);
  EXPECT_EQ(form.State().TickAccumulator, 30000);
  EXPECT_EQ(form.State().ChanceRange, 20);
  EXPECT_TRUE(player.calls.empty());
  EXPECT_FALSE(form.State().MusicStarted);
  EXPECT_EQ(form.GLHUDText2->Text(), "presents");
  EXPECT_EQ(form.Timer1->Interval(), 300);
  EXPECT_EQ(LiveParticles(*form.GLParticles1), 0);
  EXPECT_EQ(form.GLFireFXManager1->Tag, 0);
  EXPECT_EQ(form.GLHUDSprite1->Tag, 0);
  EXPECT_TRUE(TookDraws(random, 0, 0));
}

}  // namespace
