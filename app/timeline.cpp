// The tick timeline: the timer handler advances the coarse clock and runs the schedule of the
// show, a fixed list of rules evaluated in order on every timer event.
#include <algorithm>
#include <cmath>

#include "app/captions.h"
#include "app/mainform.h"
#include "app/single_math.h"
#include "effects/behaviours.h"
#include "effects/blur.h"
#include "effects/fire_fx.h"
#include "effects/particles.h"
#include "effects/point_light_pfx.h"
#include "platform/camera.h"
#include "platform/freeform.h"
#include "platform/fullscreen_viewer.h"
#include "platform/sprite.h"
#include "platform/torus.h"
#include "platform/world.h"
#include "text/hud_objects.h"
#include "text/space_text.h"

namespace app {
namespace {

// Halves to even, as the information line rounds.
long RoundHalfEven(double v) { return std::lrint(v); }

float AlphaOf(platform::TGLCustomSceneObject& o) {
  return o.Material().FrontProperties().Diffuse().Alpha();
}

void SetAlpha(platform::TGLCustomSceneObject& o, float alpha) {
  o.Material().FrontProperties().Diffuse().SetAlpha(alpha);
}

}  // namespace

// Each event adds a tenth of the interval to the accumulator, so at 300 ms it adds 30 and one Tick
// lasts three or four events. A rule that tests Tick for equality therefore holds several times in
// a row and needs a guard if it may act only once. The clock moves first because everything after
// it reads Tick and ChanceRange.
void Tmainform::Timer1Timer(platform::TObject* /*Sender*/) {
  state_.AdvanceClock(Timer1->Interval());
  if (GLHUDText1->Visible()) UpdateInformationLine();
  if (state_.DemoMode) RunSchedule();
}

void Tmainform::UpdateInformationLine() {
  const TTimelineState& s = state_;
  auto* inertia = GLSpaceText1->Behaviours().GetByClass<effects::TGLBInertia>();
  std::string line = std::to_string(s.Tick);
  // The up vector's Z is shown in thousandths, since rounding it directly would leave only -1, 0
  // or 1.
  line += " Z" + std::to_string(RoundHalfEven(GLCamera1->Up().Z() * 1000.0));
  line += " P" + std::to_string(RoundHalfEven(inertia ? inertia->PitchSpeed : 0.0f));
  line += " I" + std::to_string(Timer1->Interval());
  line += " F" + std::to_string(RoundHalfEven(GLCamera1->FocalLength()));
  line += " T" + std::to_string(RoundHalfEven(AlphaOf(*GLSpaceText1)));
  if (s.Tick < s.AmokEnd) line += " AMOKEFFECT";
  if (s.Tick < s.HulkEnd) line += " HULK";
  if (s.Tick < s.BoostEnd) line += " BOOST";
  if (s.DemoMode) line += " DEMOMODE";
  GLHUDText1->SetText(line);
}

// ShowCaption moves CaptionEnd to Tick plus the duration, which makes this false for the remaining
// events of the same tick, so a caption and whatever shares its block run once. A caption still
// running at `tick` suppresses the new one: with CaptionEnd at 50, a caption for tick 50 is not
// shown.
bool Tmainform::CaptionDue(int tick) const {
  return state_.Tick == tick && state_.CaptionEnd < state_.Tick;
}

// The row is used without a test, so `tick` must be one that CaptionAt has a row for.
void Tmainform::ShowScheduledCaption(int tick) {
  const TCaptionRow* row = CaptionAt(tick);
  ShowCaption(row->text, row->duration, row->scale);
}

// Draws three numbers in x, y, z order and centres each on zero: a draw of 0 gives -1.5 and a draw
// of 0.5 gives 0. The w of 1 makes the result a point.
platform::TVector Tmainform::RandomPosition() {
  const float x = static_cast<float>((random_.Random() - 0.5) * 3.0);
  const float y = static_cast<float>((random_.Random() - 0.5) * 3.0);
  const float z = static_cast<float>((random_.Random() - 0.5) * 3.0);
  return {x, y, z, 1.0f};
}

void Tmainform::PlaceNewParticle(effects::TGLParticles& pool) {
  // When the pool gives no particle, no position is drawn and the shared random sequence stays
  // where it was.
  if (platform::TGLBaseSceneObject* particle = pool.CreateParticle()) {
    particle->Position().SetVector(RandomPosition());
  }
}

// Rules run top to bottom on each event, so a later rule sees what an earlier one wrote. One-time
// steps are guarded by a flag, a Tag used as a stage number, or CaptionDue. The tick test stands
// before the random draw in each condition, so a rule outside its window uses up no random number.
void Tmainform::RunSchedule() {
  TTimelineState& s = state_;
  platform::TGLCoordinates& acc = GLPointLightPFXManager1->Acceleration();
  auto& fire = *GLFireFXManager1;
  auto* spritePush =
      dynamic_cast<effects::TGLBAcceleration*>(GLSprite1->Behaviours().Items(0));
  auto* titleSpin = GLSpaceText1->Behaviours().GetByClass<effects::TGLBInertia>();
  const int width = GLFullScreenViewer1->Width();
  const int height = GLFullScreenViewer1->Height();

  if (!s.MusicStarted) {
    s.MusicStarted = true;
    player_.MusicPlay();
  }
  // The -1 test lets this set the deadline once. X then climbs by 0.4 per event during ticks 20 to
  // 29.
  if (s.BoostEnd == -1 && s.Tick == 20) s.BoostEnd = 30;
  if (s.Tick < s.BoostEnd && s.Tick < 280) acc.SetX(StepUp(acc.X(), 0.4L, 15.0f));
  if (s.SpritePushEnd == -1 && s.Tick == 22) s.SpritePushEnd = 50;
  if (s.Tick < s.SpritePushEnd && spritePush) spritePush->Acceleration().SetX(4.0f);
  // This repeats on each event of tick 25 without a guard, which works because it writes the same
  // values each time.
  if (s.Tick == 25) {
    GLSprite1->SetVisible(false);
    if (spritePush) spritePush->Acceleration().SetX(0.0f);
    GLHUDText2->Position().SetX(static_cast<float>(width / 2));
    GLHUDText2->Position().SetY(static_cast<float>(height / 2));
    GLHUDText2->Scale().SetY(0.0f);
    GLHUDText2->Scale().SetX(0.0f);
    GLHUDText2->SetVisible(true);
  }
  // Z follows the sign X had before this event's step. With X at 2 and Z at 0 after tick 29, three
  // events raise Z to 1.5 while X drops to -1, and from then on Z falls back towards 0.
  if (!s.PresentsDone && s.Tick >= 27 && s.Tick <= 49) {
    acc.SetZ(acc.X() >= 0 ? StepUp(acc.Z(), 0.5L, 15.0f) : StepDown(acc.Z(), 0.5L, 0.0f));
    acc.SetX(StepDown(acc.X(), 1.0L, -15.0f));
  }
  // Brings X back to rest; from -15 that takes 38 events. A positive X goes to 0 at once, because
  // StepUp caps the result.
  if (s.PresentsDone && s.Tick < 60) acc.SetX(StepUp(acc.X(), 0.4L, 0.0f));
  // The interval doubles as the guard: once it is 300 the block is skipped, so the alpha is not
  // zeroed again. Alpha is cleared before the text is shown, so that it starts out transparent.
  if (s.Tick == 40 && Timer1->Interval() != 300) {
    Timer1->SetInterval(300);
    SetAlpha(*GLSpaceText1, 0.0f);
    GLSpaceText1->SetVisible(true);
  }
  if (s.Tick >= 41) SetAlpha(*GLSpaceText1, AlphaWalk(AlphaOf(*GLSpaceText1)));
  if (CaptionDue(42)) ShowScheduledCaption(42);
  if (CaptionDue(50)) ShowScheduledCaption(50);
  if (s.Tick >= 56) PlaceNewParticle(*GLParticles1);
  // The chance depends on the timer: ChanceRange is 20 at 300 ms and 120 at 200 ms, so slower
  // events are likelier to change colour. The gap from 250 to 290 keeps the colours set at tick
  // 254 from being overwritten.
  if (((s.Tick >= 66 && s.Tick <= 249) || s.Tick >= 291) && random_.Random(s.ChanceRange) == 0) {
    if (random_.Random(3) == 0) {
      GLPointLightPFXManager1->ColorInner().SetColor(1, 1, 1, 1);
      GLPointLightPFXManager1->ColorOuter().SetColor(1, 1, 0, 1);
    } else {
      GLPointLightPFXManager1->ColorInner().SetColor(RandomColor());
      GLPointLightPFXManager1->ColorOuter().SetColor(RandomColor());
    }
  }
  if (CaptionDue(70)) {
    ShowScheduledCaption(70);
    // PickTitle draws by index, so a word listed twice has two chances.
    AddTitle("Mirask", 3.0f);
    AddTitle("Mirask", 3.0f);
  }
  if (s.Tick >= 76 && titleSpin) titleSpin->PitchSpeed = PitchWalk(titleSpin->PitchSpeed);
  // The pause from 185 to 250 preserves the ambient colour that the tick 185 rule sets.
  if (((s.Tick >= 80 && s.Tick <= 184) || s.Tick >= 251) && random_.Random(s.ChanceRange) == 0) {
    platform::TGLColor& ambient = GLSpaceText1->Material().FrontProperties().Ambient();
    if (random_.Random(3) == 0) {
      ambient.SetColor(1.0f, 0.25f, 0.0f, 1.0f);
    } else {
      ambient.SetColor(RandomColor());
    }
  }
  if (CaptionDue(95)) ShowScheduledCaption(95);
  if (CaptionDue(115)) {
    ShowScheduledCaption(115);
    // From the next event on, a tick takes five events and ChanceRange is 120.
    Timer1->SetInterval(200);
  }
  if (s.Tick >= 120 && s.Tick <= 134 && random_.Random(2) == 0) PlaceNewParticle(*GLParticles2);
  if (CaptionDue(145)) ShowScheduledCaption(145);
  if (s.Tick == 150) s.AmokEnd = 180;
  if (s.Tick >= 166) Timer1->SetInterval(IntervalWalk(Timer1->Interval()));
  if (CaptionDue(185)) {
    GLSpaceText1->Material().FrontProperties().Ambient().SetColor(1.0f, 0.25f, 0.0f, 1.0f);
    ShowScheduledCaption(185);
    s.BoostEnd = 10000;
  }
  // X swings between -15 and 15, with Tag holding the direction. The exact comparisons work
  // because the step functions clamp to the limit itself. Until tick 279 the boost rule above also
  // adds 0.4, so away from the limits X falls by 1.6 and rises by 2.4 per event.
  if (s.Tick >= 191 && s.Tick < s.BoostEnd) {
    // The upper bound keeps this from switching the fire back on after the tick 281 rule has
    // disabled it.
    if (fire.Disabled && s.Tick < 281) {
      GLSpaceText1->SetVisible(true);
      fire.Disabled = false;
    }
    GLSprite1->SetVisible(false);
    acc.SetZ(acc.X() >= 0 ? StepUp(acc.Z(), 1.5L, 15.0f) : StepDown(acc.Z(), 1.5L, -15.0f));
    if (GLPointLightPFXManager1->Tag == 0) {
      acc.SetX(StepDown(acc.X(), 2.0L, -15.0f));
      if (acc.X() == -15.0f) GLPointLightPFXManager1->Tag = 1;
    } else {
      acc.SetX(StepUp(acc.X(), 2.0L, 15.0f));
      if (acc.X() == 15.0f) GLPointLightPFXManager1->Tag = 0;
    }
  }
  // Tag counts the bursts already spawned. Because the three burst rules test for a tick or later,
  // a clock that is already past 226 with Tag at 0 runs all three in one event.
  if (s.Tick >= 196 && fire.Tag == 0) {
    fire.SpawnBurst(1.0f, 3.0f, 0.5f, -1);
    fire.Tag = 1;
  }
  if (s.Tick >= 211 && fire.Tag == 1) {
    fire.SpawnBurst(1.0f, 3.0f, 2.0f, -1);
    fire.Tag = 2;
  }
  if (CaptionDue(220)) ShowScheduledCaption(220);
  if (s.Tick >= 226 && fire.Tag == 2) {
    GLSpaceText2->SetVisible(false);
    fire.FireRadius = 2.0f;
    fire.FireDensity = 2.0f;
    fire.SetMaxParticles(512);
    fire.SpawnBurst(2.0f, 2.0f, 4.0f, -1);
    fire.Tag = 3;
  }
  if (CaptionDue(229)) {
    GLSpaceText1->SetVisible(false);
    GLParticles1->SetVisible(false);
    player_.MusicStop();
    ShowScheduledCaption(229);
  }
  if (CaptionDue(235)) {
    ShowScheduledCaption(235);
    player_.MusicFree();
    LoadModule("song2");
    player_.MusicPlay();
  }
  for (int tick : {241, 244, 247, 250}) {
    if (CaptionDue(tick)) ShowScheduledCaption(tick);
  }
  // Tag keeps the nine MoveDown calls from repeating on the tick's other events, and the tick 255
  // rule waits for the value set here.
  if (s.Tick == 254 && GLFreeForm1->Tag == 0) {
    GLFreeForm1->Tag = 1;
    GLFullScreenViewer1->Buffer().SetDepthTest(true);
    GLBlur1->SetVisible(false);
    for (int step = 0; step < 9; ++step) GLHUDText2->MoveDown();
    GLParticles1->SetVisible(false);
    GLSpaceText1->SetVisible(false);
    GLPointLightPFXManager1->ColorInner().SetColor(1.0f, 0.0f, 0.0f, 1.0f);
    GLPointLightPFXManager1->ColorOuter().SetColor(1.0f, 0.25f, 0.0f, 1.0f);
    GLSprite1->SetVisible(false);
    GLBlur3->SetVisible(true);
  }
  if (s.Tick == 255 && GLFreeForm1->Tag == 1) {
    GLFreeForm1->Tag = 2;
    GLFreeForm1->SetVisible(true);
    GLSpaceText2->SetVisible(true);
  }
  for (int tick : {256, 268, 272}) {
    if (CaptionDue(tick)) ShowScheduledCaption(tick);
  }
  if (s.Tick == 278 && GLHUDSprite1->Tag == 0) {
    GLHUDSprite1->Tag = 1;
    GLSpaceText2->SetVisible(false);
  }
  // Undoes the depth test and blur changes of tick 254. It needs the stage set at tick 278, and
  // the rule for 282 in turn needs the one set here.
  if (s.Tick == 281 && GLHUDSprite1->Tag == 1) {
    GLFreeForm1->SetVisible(false);
    GLBlur3->SetVisible(false);
    GLBlur1->SetVisible(true);
    GLFullScreenViewer1->Buffer().SetDepthTest(false);
    GLHUDSprite1->Tag = 2;
    GLSpaceText1->SetVisible(false);
    fire.Disabled = true;
    GLSprite1->SetVisible(false);
    SetAlpha(*GLTorus1, 0.0f);
    GLTorus1->SetVisible(true);
    GLHUDSprite1->SetVisible(true);
  }
  if (s.Tick >= 282 && GLHUDSprite1->Tag == 2) {
    GLHUDSprite1->Tag = 3;
    SetAlpha(*GLHUDSprite1, 1.0f);
    GLSpaceText2->SetVisible(true);
    GLParticles1->SetVisible(true);
  }
  for (int tick : {283, 288}) {
    if (CaptionDue(tick)) ShowScheduledCaption(tick);
  }
  if (s.RandomMode && s.Tick >= 288) RandomModeRules();
}

// One draw decides among five effects, so at most one starts per event. At 200 ms the range is 720
// and each has a chance of 1 in 720. Boost makes its own draw, and only when no earlier branch was
// taken.
void Tmainform::RandomModeRules() {
  TTimelineState& s = state_;
  const int c = random_.Random(6 * s.ChanceRange);
  // The strict comparison bars a restart during the tick in which an effect ends, so the closing
  // rules below still find the deadline equal to Tick.
  if (s.AmokEnd < s.Tick && c == 0) {
    // Lasts 17 to 46 ticks: started at tick 300, it ends between 317 and 346.
    s.AmokEnd = s.Tick + 17 + random_.Random(30);
  } else if (s.HulkEnd < s.Tick && c == 5) {
    s.HulkEnd = s.Tick + 11 + random_.Random(30);
  } else if (s.ModelEnd < s.Tick && c == 4) {
    s.ModelEnd = s.Tick + 10 + random_.Random(18);
    GLFreeForm1->Material().SetBlendingMode(platform::bmModulate);
    SetAlpha(*GLFreeForm1, 0.7f);
    GLFreeForm1->SetVisible(true);
  } else if (s.FireEnd < s.Tick && c == 3) {
    GLFireFXManager1->Disabled = false;
    s.FireEnd = s.Tick + 10 + random_.Random(30);
  } else if (s.TorusEnd < s.Tick && c == 2) {
    s.TorusEnd = s.Tick + 10 + random_.Random(29);
    SetAlpha(*GLTorus1, 0.0f);
    GLTorus1->Material().FrontProperties().Emission().SetColor(RandomColor());
    GLTorus1->SetVisible(true);
  } else if (s.BoostEnd < s.Tick && random_.Random(5 * s.ChanceRange) == 1) {
    s.BoostEnd = s.Tick + 15 + random_.Random(30);
  }
  if (s.Tick < s.HulkEnd && random_.Random(2) == 0) PlaceNewParticle(*GLParticles2);
  if (s.ModelEnd == s.Tick) GLFreeForm1->SetVisible(false);
  if (s.BoostEnd == s.Tick) {
    GLPointLightPFXManager1->Acceleration().SetX(0.0f);
    GLPointLightPFXManager1->Acceleration().SetZ(0.0f);
  }
  if (s.FireEnd == s.Tick) GLFireFXManager1->Disabled = true;
}

}  // namespace app
