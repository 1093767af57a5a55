// The tick timeline: the timer handler advances the coarse clock and runs the schedule of the
// show, a fixed list of rules evaluated in order on every timer event.
#include <algorithm>
#include <cmath>

#include "show/acts.h"
#include "show/captions.h"
#include "show/mainform.h"
#include "show/single_math.h"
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

namespace show {
namespace {

// Halves to even, as the information line rounds.
long RoundHalfEven(double v) { return std::lrint(v); }

float AlphaOf(platform::TGLCustomSceneObject& o) {
  return o.Material().FrontProperties().Diffuse().Alpha();
}

void SetAlpha(platform::TGLCustomSceneObject& o, float alpha) {
  o.Material().FrontProperties().Diffuse().SetAlpha(alpha);
}

// How far the point lights' acceleration swings either way on X and Z.
constexpr float kLightsBound = 15.0f;

}  // namespace

void Tmainform::Timer1Timer(platform::TObject* /*Sender*/) {
  state_.AdvanceClock(Timer1->Interval());
  if (GLHUDText1->Visible()) UpdateInformationLine();
  if (state_.DemoMode) RunSchedule();
}

void Tmainform::UpdateInformationLine() {
  const TTimelineState& s = state_;
  auto* inertia = GLSpaceText1->Behaviours().GetByClass<effects::TGLBInertia>();
  std::string line = std::to_string(s.Tick);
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

bool Tmainform::CaptionDue(int tick) const {
  return state_.Tick == tick && state_.CaptionEnd < state_.Tick;
}

void Tmainform::ShowScheduledCaption(int tick) {
  const TCaptionRow* row = CaptionAt(tick);
  ShowCaption(row->text, row->duration, row->scale);
}

platform::TVector Tmainform::RandomPosition() {
  const float x = static_cast<float>((random_.Random() - 0.5) * 3.0);
  const float y = static_cast<float>((random_.Random() - 0.5) * 3.0);
  const float z = static_cast<float>((random_.Random() - 0.5) * 3.0);
  return {x, y, z, 1.0f};
}

void Tmainform::PlaceNewParticle(effects::TGLParticles& pool) {
  if (platform::TGLBaseSceneObject* particle = pool.CreateParticle()) {
    particle->Position().SetVector(RandomPosition());
  }
}

// The schedule, one row a rule in the order the rules run on every timer event. The order is
// the show's: a row sees what the rows above it set on the same event, and the chance rows
// take their draws from the generator in this order, so that one seed replays one show. A row
// of one tick with a guard (a deadline still at -1, a stage tag, the interval) acts on the
// first event of that tick only; a caption row only while no earlier caption is on screen.
void Tmainform::RunSchedule() {
  TTimelineState& s = state_;
  const int t = s.Tick;
  platform::TGLCoordinates& lights = GLPointLightPFXManager1->Acceleration();
  auto& fire = *GLFireFXManager1;
  auto* spritePush = dynamic_cast<effects::TGLBAcceleration*>(GLSprite1->Behaviours().Items(0));
  auto* titleSpin = GLSpaceText1->Behaviours().GetByClass<effects::TGLBInertia>();

  if (!s.MusicStarted) StartMusic();
  if (s.BoostEnd == -1 && t == 20) s.BoostEnd = 30;  // the opening's ten ticks of boost
  // Any boost, random mode's too, pushes no more from 280: the closing keeps what it has.
  if (t < s.BoostEnd && t < 280) lights.SetX(StepUp(lights.X(), 0.4L, kLightsBound));
  // The picture drifts sideways from 22; hidden from 25, it is pushed on unseen until 50.
  if (s.SpritePushEnd == -1 && t == 22) s.SpritePushEnd = 50;
  if (t < s.SpritePushEnd && spritePush) spritePush->Acceleration().SetX(4.0f);
  if (t == 25) ShowPresents();  // on every event of the tick: held at scale 0 until 26
  if (!s.PresentsDone && t >= 27 && t <= 49) SwingLightsUnderPresents();
  // Once "presents" has spun away, X comes back to 0 (over the ticks up to 60).
  if (s.PresentsDone && t < 60) lights.SetX(StepUp(lights.X(), 0.4L, 0.0f));
  if (t == 40 && Timer1->Interval() != 300) StartTitle();
  if (t >= 41) SetAlpha(*GLSpaceText1, AlphaWalk(AlphaOf(*GLSpaceText1)));
  if (CaptionDue(42)) ShowScheduledCaption(42);
  if (CaptionDue(50)) ShowScheduledCaption(50);
  if (t >= 56) PlaceNewParticle(*GLParticles1);
  // Chance colours, one draw while the window is open; the model scene fixes the lights'
  // colours from 254 and this rule leaves them until 291.
  if (((t >= 66 && t <= 249) || t >= 291) && random_.Random(s.ChanceRange) == 0) {
    ChangeLightColours();
  }
  if (CaptionDue(70)) ShowCaptionAndTwoTitles(70);
  if (t >= 76 && titleSpin) titleSpin->PitchSpeed = PitchWalk(titleSpin->PitchSpeed);
  // From 185 to 250 the title keeps the orange of the caption of 185.
  if (((t >= 80 && t <= 184) || t >= 251) && random_.Random(s.ChanceRange) == 0) {
    ChangeTitleAmbient();
  }
  if (CaptionDue(95)) ShowScheduledCaption(95);
  if (CaptionDue(115)) ShowCaptionAndSpeedUp(115);
  if (t >= 120 && t <= 134 && random_.Random(2) == 0) PlaceNewParticle(*GLParticles2);
  if (CaptionDue(145)) ShowScheduledCaption(145);
  if (t == 150) s.AmokEnd = 180;  // thirty ticks of amok sizes
  if (t >= 166) Timer1->SetInterval(IntervalWalk(Timer1->Interval()));
  if (CaptionDue(185)) ShowCaptionAndLoseControl(185);
  if (t >= 191 && t < s.BoostEnd) BurnAndSwingLights();
  if (t >= 196 && fire.Tag == 0) NextFireBurst(1.0f, 3.0f, 0.5f);
  if (t >= 211 && fire.Tag == 1) NextFireBurst(1.0f, 3.0f, 2.0f);
  if (CaptionDue(220)) ShowScheduledCaption(220);
  if (t >= 226 && fire.Tag == 2) LastFireBurst();
  if (CaptionDue(229)) GoDarkWithCaption(229);
  if (CaptionDue(235)) ShowCaptionAndSecondTune(235);
  for (int tick : {241, 244, 247, 250}) {
    if (CaptionDue(tick)) ShowScheduledCaption(tick);
  }
  if (t == 254 && GLFreeForm1->Tag == 0) StartModelScene();
  if (t == 255 && GLFreeForm1->Tag == 1) ShowModel();
  for (int tick : {256, 268, 272}) {
    if (CaptionDue(tick)) ShowScheduledCaption(tick);
  }
  if (t == 278 && GLHUDSprite1->Tag == 0) StopEmitterBeforeClosing();
  if (t == 281 && GLHUDSprite1->Tag == 1) StartClosing();
  if (t >= 282 && GLHUDSprite1->Tag == 2) ShowLogo();
  for (int tick : {283, kFirstRandomTick}) {
    if (CaptionDue(tick)) ShowScheduledCaption(tick);
  }
  if (s.RandomMode && t >= kFirstRandomTick) RandomModeRules();
}

// ---- The rows that do more than one thing, in the order of the schedule ----

void Tmainform::StartMusic() {
  state_.MusicStarted = true;
  player_.MusicPlay();
}

// "presents": the opening picture gives way to the caption at the screen's centre, at scale 0
// for the frames to zoom.
void Tmainform::ShowPresents() {
  GLSprite1->SetVisible(false);
  auto* spritePush = dynamic_cast<effects::TGLBAcceleration*>(GLSprite1->Behaviours().Items(0));
  if (spritePush) spritePush->Acceleration().SetX(0.0f);
  GLHUDText2->Position().SetX(static_cast<float>(GLFullScreenViewer1->Width() / 2));
  GLHUDText2->Position().SetY(static_cast<float>(GLFullScreenViewer1->Height() / 2));
  GLHUDText2->Scale().SetY(0.0f);
  GLHUDText2->Scale().SetX(0.0f);
  GLHUDText2->SetVisible(true);
}

// While "presents" is on screen the point lights swing towards negative X, and Z follows
// the side X is on (held at 0 from below).
void Tmainform::SwingLightsUnderPresents() {
  platform::TGLCoordinates& lights = GLPointLightPFXManager1->Acceleration();
  lights.SetZ(lights.X() >= 0 ? StepUp(lights.Z(), 0.5L, kLightsBound)
                              : StepDown(lights.Z(), 0.5L, 0.0f));
  lights.SetX(StepDown(lights.X(), 1.0L, -kLightsBound));
}

// The title word comes in invisible for its alpha walk to fade in; the slower interval keeps
// the ticks about a second long.
void Tmainform::StartTitle() {
  Timer1->SetInterval(300);
  SetAlpha(*GLSpaceText1, 0.0f);
  GLSpaceText1->SetVisible(true);
}

void Tmainform::ChangeLightColours() {
  if (random_.Random(3) == 0) {
    GLPointLightPFXManager1->ColorInner().SetColor(1, 1, 1, 1);
    GLPointLightPFXManager1->ColorOuter().SetColor(1, 1, 0, 1);
  } else {
    GLPointLightPFXManager1->ColorInner().SetColor(RandomColor());
    GLPointLightPFXManager1->ColorOuter().SetColor(RandomColor());
  }
}

void Tmainform::ShowCaptionAndTwoTitles(int tick) {
  ShowScheduledCaption(tick);
  AddTitle("Mirask", 3.0f);
  AddTitle("Mirask", 3.0f);
}

void Tmainform::ChangeTitleAmbient() {
  platform::TGLColor& ambient = GLSpaceText1->Material().FrontProperties().Ambient();
  if (random_.Random(3) == 0) {
    ambient.SetColor(1.0f, 0.25f, 0.0f, 1.0f);
  } else {
    ambient.SetColor(RandomColor());
  }
}

void Tmainform::ShowCaptionAndSpeedUp(int tick) {
  ShowScheduledCaption(tick);
  Timer1->SetInterval(200);
}

// The title turns orange and the boost is on for good: past any tick the show reaches, until
// the space key ends it.
void Tmainform::ShowCaptionAndLoseControl(int tick) {
  GLSpaceText1->Material().FrontProperties().Ambient().SetColor(1.0f, 0.25f, 0.0f, 1.0f);
  ShowScheduledCaption(tick);
  state_.BoostEnd = 10000;
}

// While the boost is on from 191: the fire lights once (not again in the closing), and the
// point lights swing from bound to bound in X, Z following the side X is on.
void Tmainform::BurnAndSwingLights() {
  auto& fire = *GLFireFXManager1;
  if (fire.Disabled && state_.Tick < 281) {
    GLSpaceText1->SetVisible(true);
    fire.Disabled = false;
  }
  GLSprite1->SetVisible(false);
  platform::TGLCoordinates& lights = GLPointLightPFXManager1->Acceleration();
  lights.SetZ(lights.X() >= 0 ? StepUp(lights.Z(), 1.5L, kLightsBound)
                              : StepDown(lights.Z(), 1.5L, -kLightsBound));
  // The manager's tag is the swing's direction: 0 towards -bound, 1 back towards +bound.
  if (GLPointLightPFXManager1->Tag == 0) {
    lights.SetX(StepDown(lights.X(), 2.0L, -kLightsBound));
    if (lights.X() == -kLightsBound) GLPointLightPFXManager1->Tag = 1;
  } else {
    lights.SetX(StepUp(lights.X(), 2.0L, kLightsBound));
    if (lights.X() == kLightsBound) GLPointLightPFXManager1->Tag = 0;
  }
}

// The fire manager's tag counts the bursts so far; -1: as many particles as there is room for.
void Tmainform::NextFireBurst(float minSpeed, float maxSpeed, float lifeFactor) {
  GLFireFXManager1->SpawnBurst(minSpeed, maxSpeed, lifeFactor, -1);
  ++GLFireFXManager1->Tag;
}

// The emitter stops and the fire grows, with room for twice the particles, for its last burst.
void Tmainform::LastFireBurst() {
  auto& fire = *GLFireFXManager1;
  GLSpaceText2->SetVisible(false);
  fire.FireRadius = 2.0f;
  fire.FireDensity = 2.0f;
  fire.SetMaxParticles(512);
  NextFireBurst(2.0f, 2.0f, 4.0f);
}

void Tmainform::GoDarkWithCaption(int tick) {
  GLSpaceText1->SetVisible(false);
  GLParticles1->SetVisible(false);
  player_.MusicStop();
  ShowScheduledCaption(tick);
}

void Tmainform::ShowCaptionAndSecondTune(int tick) {
  ShowScheduledCaption(tick);
  player_.MusicFree();
  LoadModule("song2");
  player_.MusicPlay();
}

// Depth test for the model, the red blur, fixed point-light colours. The caption moves nine
// places later among the root's children, from first to tenth, so that it is drawn after the
// model group and the other objects that do not blend.
void Tmainform::StartModelScene() {
  GLFreeForm1->Tag = 1;
  GLFullScreenViewer1->Buffer().SetDepthTest(true);
  GLBlur1->SetVisible(false);
  for (int place = 0; place < 9; ++place) GLHUDText2->MoveDown();
  GLParticles1->SetVisible(false);
  GLSpaceText1->SetVisible(false);
  GLPointLightPFXManager1->ColorInner().SetColor(1.0f, 0.0f, 0.0f, 1.0f);
  GLPointLightPFXManager1->ColorOuter().SetColor(1.0f, 0.25f, 0.0f, 1.0f);
  GLSprite1->SetVisible(false);
  GLBlur3->SetVisible(true);
}

// The model fades in from here; the emitter comes back.
void Tmainform::ShowModel() {
  GLFreeForm1->Tag = 2;
  GLFreeForm1->SetVisible(true);
  GLSpaceText2->SetVisible(true);
}

void Tmainform::StopEmitterBeforeClosing() {
  GLHUDSprite1->Tag = 1;
  GLSpaceText2->SetVisible(false);
}

// The closing: the model scene ends, the first blur and no depth test again, the fire out, the
// torus in for its fade cycle and the logo.
void Tmainform::StartClosing() {
  GLFreeForm1->SetVisible(false);
  GLBlur3->SetVisible(false);
  GLBlur1->SetVisible(true);
  GLFullScreenViewer1->Buffer().SetDepthTest(false);
  GLHUDSprite1->Tag = 2;
  GLSpaceText1->SetVisible(false);
  GLFireFXManager1->Disabled = true;
  GLSprite1->SetVisible(false);
  SetAlpha(*GLTorus1, 0.0f);
  GLTorus1->SetVisible(true);
  GLHUDSprite1->SetVisible(true);
}

void Tmainform::ShowLogo() {
  GLHUDSprite1->Tag = 3;
  SetAlpha(*GLHUDSprite1, 1.0f);
  GLSpaceText2->SetVisible(true);
  GLParticles1->SetVisible(true);
}

void Tmainform::RandomModeRules() {
  TTimelineState& s = state_;
  const int c = random_.Random(6 * s.ChanceRange);
  if (s.AmokEnd < s.Tick && c == 0) {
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

}  // namespace show
