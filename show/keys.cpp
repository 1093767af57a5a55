// The keys: recolouring, the information line, random mode and the exit.
#include "show/mainform.h"

#include "effects/behaviours.h"
#include "effects/blur.h"
#include "effects/fire_fx.h"
#include "effects/particles.h"
#include "effects/point_light_pfx.h"
#include "platform/cadencer.h"
#include "platform/camera.h"
#include "platform/freeform.h"
#include "platform/fullscreen_viewer.h"
#include "platform/sprite.h"
#include "platform/torus.h"
#include "show/acts.h"
#include "text/hud_objects.h"
#include "text/space_text.h"

namespace show {

// Also called by RequestStop with an escape character, so ending the show takes one path. Letters
// are matched by case: 'I' does nothing.
void Tmainform::GLFullScreenViewer1KeyPress(platform::TObject* Sender, char& Key) {
  switch (Key) {
    case '1':
      GLSpaceText1->Material().FrontProperties().Ambient().SetColor(RandomColor());
      break;
    case '2':
      // Two separate draws, so the inner and outer colours differ from each other.
      GLPointLightPFXManager1->ColorInner().SetColor(RandomColor());
      GLPointLightPFXManager1->ColorOuter().SetColor(RandomColor());
      break;
    case ' ':
      // An early press is dropped, not remembered; the key has to be pressed again from tick 288
      // on.
      if (state_.Tick < kFirstRandomTick) break;
      // Moves the frame animation from TorusCycleStep to RandomTorusStep.
      state_.RandomMode = true;
      // With alpha at zero, RandomTorusStep can fade the torus in from nothing.
      GLTorus1->Material().FrontProperties().Diffuse().SetAlpha(0.0f);
      GLTorus1->SetVisible(false);
      GLFireFXManager1->Disabled = true;
      GLFireFXManager1->FireRadius = 1.0f;
      GLFireFXManager1->FireDensity = 1.0f;
      GLFireFXManager1->SetMaxParticles(256);
      GLHUDSprite1->SetVisible(false);
      GLPointLightPFXManager1->Acceleration().SetX(0.0f);
      GLPointLightPFXManager1->Acceleration().SetZ(0.0f);
      GLSpaceText2->SetVisible(true);
      GLSpaceText1->SetVisible(true);
      state_.BoostEnd = 0;
      player_.MusicStop();
      break;
    case 'i':
      GLHUDText1->SetVisible(!GLHUDText1->Visible());
      break;
    // 27 is the ASCII code of the escape key.
    case 27:
      StopDemo(Sender, Key);
      break;
    default:
      break;
  }
}

}  // namespace show
