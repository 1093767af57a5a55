// The per-frame animation, run by the frame clock after each progress pass. Every step is a
// fixed amount, not a rate per second: the show's ramps were tuned frame by frame at 60
// frames a second. A frame that comes late runs the steps of the 1/60 s slots it missed, so
// the ramps keep their length in seconds on a slow machine (up to a cap; see TGLFrameSteps).
#include <algorithm>

#include "show/mainform.h"
#include "show/single_math.h"
#include "effects/blur.h"
#include "effects/point_light_pfx.h"
#include "platform/camera.h"
#include "platform/freeform.h"
#include "platform/sprite.h"
#include "platform/torus.h"
#include "text/hud_objects.h"

namespace show {
namespace {

constexpr float kInnerCap[3] = {0.25f, 0.5f, 0.95f};
constexpr float kOuterCap[3] = {0.4f, 0.69f, 0.3f};

platform::TGLColor& Alpha(platform::TGLCustomSceneObject& o) {
  return o.Material().FrontProperties().Diffuse();
}

}  // namespace

void Tmainform::RunFrameSteps(platform::TObject* Sender, double deltaTime, double newTime) {
  for (int steps = frameSteps_.StepsDue(newTime); steps > 0; --steps) {
    GLCadencer1Progress(Sender, deltaTime, newTime);
  }
}

void Tmainform::GLCadencer1Progress(platform::TObject* /*Sender*/, double /*deltaTime*/,
                                    double /*newTime*/) {
  OpeningStep();
  if (state_.Tick >= 76) GLCamera1->Up().SetZ(RollWalk(GLCamera1->Up().Z()));
  if (state_.Tick >= 101) GLCamera1->SetFocalLength(FocalWalk(GLCamera1->FocalLength()));
  CaptionGrowStep();
  ModelFadeStep();
  if (state_.Tick >= 283 && !state_.RandomMode) TorusCycleStep();
  if (state_.RandomMode) RandomTorusStep();
  CaptionShrinkStep();
}

// The opening: point-light colours ramp up, then down, the picture fades in, and the
// "presents" caption zooms in and spins away. Only the first step that applies runs.
void Tmainform::OpeningStep() {
  const int tick = state_.Tick;
  TFrameAnimationState& f = frame_;
  auto& lights = *GLPointLightPFXManager1;
  const auto applyRamps = [&] {
    lights.ColorInner().SetColor(f.InnerRamp[0], f.InnerRamp[1], f.InnerRamp[2], 1.0f);
    lights.ColorOuter().SetColor(f.OuterRamp[0], f.OuterRamp[1], f.OuterRamp[2], 1.0f);
  };
  if (!f.PhaseOneDone && tick >= 1 && tick <= 19) {
    for (int i = 0; i < 3; ++i) {
      f.InnerRamp[i] = StepUp(f.InnerRamp[i], 0.003L, kInnerCap[i]);
      f.OuterRamp[i] = StepUp(f.OuterRamp[i], 0.003L, kOuterCap[i]);
    }
    applyRamps();
    if (tick >= 10) f.PhaseOneDone = true;
  } else if (f.PhaseOneDone && !f.PhaseTwoDone && tick >= 11 && tick <= 39) {
    for (int i = 0; i < 3; ++i) {
      f.InnerRamp[i] = StepDown(f.InnerRamp[i], 0.0075L, 0.0f);
      f.OuterRamp[i] = StepDown(f.OuterRamp[i], 0.0075L, 0.0f);
    }
    applyRamps();
    if (tick >= 14) {
      f.PhaseTwoDone = true;
      Alpha(*GLSprite1).SetAlpha(0.0f);
      GLSprite1->Material().SetBlendingMode(platform::bmTransparency);
      GLSprite1->Material().Texture().SetTextureMode(platform::tmDecal);
      GLSprite1->Material().Texture().SetImageGamma(1.5f);
      Timer1->SetInterval(100);
    }
  } else if (!f.PhaseThreeDone && tick >= 14 && tick <= 49) {
    Alpha(*GLSprite1).SetAlpha(StepUp(Alpha(*GLSprite1).Alpha(), 0.006L, 1.0f));
    if (tick >= 16) {
      GLSprite1->Material().SetBlendingMode(platform::bmAdditive);
      lights.ColorInner().SetColor(1, 1, 1, 1);
      lights.ColorOuter().SetColor(1, 1, 0, 1);
      f.PhaseThreeDone = true;
    }
  } else if (!state_.PresentsDone && tick >= 26 && tick <= 29) {
    platform::TGLCoordinates& scale = GLHUDText2->Scale();
    scale.SetX(StepUp(scale.X(), 0.02L, 1.0f));
    scale.SetY(StepUp(scale.Y(), 0.02L, 1.0f));
  } else if (!state_.PresentsDone && tick >= 33 && tick <= 59) {
    GLHUDText2->SetRotation(GLHUDText2->Rotation() - 8.0f);
    platform::TGLCoordinates& scale = GLHUDText2->Scale();
    scale.SetX(StepDown(scale.X(), 0.02L, 0.0f));
    scale.SetY(StepDown(scale.Y(), 0.02L, 0.0f));
    if (scale.X() <= 0.0f) state_.PresentsDone = true;
  }
}

void Tmainform::ModelFadeStep() {
  const int tick = state_.Tick;
  if (!GLFreeForm1->Visible()) return;
  platform::TGLColor& diffuse = Alpha(*GLFreeForm1);
  if (tick >= 255 && tick <= 271) {
    diffuse.SetAlpha(StepUp(diffuse.Alpha(), 0.002L, 1.0f));
  } else if (tick >= 275 && tick <= 284) {
    diffuse.SetAlpha(StepDown(diffuse.Alpha(), 0.003L, 0.0f));
    if (diffuse.Alpha() == 0.0f) {
      GLBlur3->SetVisible(false);
      GLFreeForm1->SetVisible(false);
    }
  }
}

// The closing torus: fade in, hold bright for 400 frames, fade out, hold dark for 75
// frames, then again in a new colour.
void Tmainform::TorusCycleStep() {
  platform::TGLColor& diffuse = Alpha(*GLTorus1);
  if (GLTorus1->Tag == 0) {
    diffuse.SetAlpha(StepUp(diffuse.Alpha(), 0.003L, 1.0f));
    if (diffuse.Alpha() == 1.0f) {
      if (GLTorus1->TagFloat < 400) {
        GLTorus1->TagFloat += 1;
      } else {
        GLTorus1->Tag = 1;
        GLTorus1->TagFloat = 0;
      }
    }
  } else {
    diffuse.SetAlpha(StepDown(diffuse.Alpha(), 0.005L, 0.0f));
    if (diffuse.Alpha() == 0.0f) {
      if (GLTorus1->TagFloat < 75) {
        GLTorus1->TagFloat += 1;
      } else {
        GLTorus1->Tag = 0;
        GLTorus1->TagFloat = 0;
        GLTorus1->Material().FrontProperties().Emission().SetColor(RandomColor());
      }
    }
  }
}

void Tmainform::RandomTorusStep() {
  platform::TGLColor& diffuse = Alpha(*GLTorus1);
  if (state_.Tick < state_.TorusEnd) diffuse.SetAlpha(StepUp(diffuse.Alpha(), 0.003L, 1.0f));
  if (GLTorus1->Visible() && state_.Tick >= state_.TorusEnd) {
    diffuse.SetAlpha(StepDown(diffuse.Alpha(), 0.005L, 0.0f));
    if (diffuse.Alpha() == 0.0f) GLTorus1->SetVisible(false);
  }
}

}  // namespace show
