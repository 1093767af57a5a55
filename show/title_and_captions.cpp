// Caption messages and title words: a caption zooms in, stays for its ticks and spins away;
// a faded-out title word may come back as another word of the title list.
#include "show/mainform.h"
#include "show/single_math.h"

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
#include "text/hud_objects.h"
#include "text/space_text.h"

namespace show {

// Starting again from scale 0 with CaptionGrown cleared replaces a caption still on screen at
// once, without its spin-out.
void Tmainform::ShowCaption(const std::string& text, int duration, float scale) {
  GLHUDText2->SetRotation(0.0f);
  GLHUDText2->Scale().SetX(0.0f);
  GLHUDText2->Scale().SetY(0.0f);
  GLHUDText2->Position().SetY(static_cast<float>(GLFullScreenViewer1->Height() - 70));
  GLHUDText2->SetText(text);
  GLHUDText2->SetVisible(true);
  // Growth runs below this tick and shrinking above it: shown at 42 for 5 ticks, a caption may
  // grow through 46 and spins away from 48.
  state_.CaptionEnd = state_.Tick + duration;
  state_.CaptionScale = scale;
  state_.CaptionGrown = false;
}

void Tmainform::CaptionGrowStep() {
  TTimelineState& s = state_;
  if (!(s.Tick < s.CaptionEnd) || s.CaptionGrown) return;
  platform::TGLCoordinates& scale = GLHUDText2->Scale();
  scale.SetX(StepUp(scale.X(), 0.02L, s.CaptionScale));
  scale.SetY(StepUp(scale.Y(), 0.02L, s.CaptionScale));
  // StepUp caps at CaptionScale itself, so this equality is met exactly.
  if (scale.X() == s.CaptionScale) s.CaptionGrown = true;
}

void Tmainform::CaptionShrinkStep() {
  TTimelineState& s = state_;
  if (!s.CaptionGrown || !(s.CaptionEnd < s.Tick)) return;
  GLHUDText2->SetRotation(GLHUDText2->Rotation() - 8.0f);
  platform::TGLCoordinates& scale = GLHUDText2->Scale();
  scale.SetX(StepDown(scale.X(), 0.02L, 0.0f));
  scale.SetY(StepDown(scale.Y(), 0.02L, 0.0f));
  if (scale.X() <= 0.0f) {
    // The flag must be cleared, because an end of -1 is below every tick and would otherwise let
    // the shrinking go on.
    s.CaptionGrown = false;
    s.CaptionEnd = -1;
    GLHUDText2->SetVisible(false);
  }
}

// The alpha walk runs this as it turns up at 0, so the word changes while invisible. The list must
// not be empty, since the draw is used directly as an index.
void Tmainform::PickTitle() {
  const TEntry& entry = *titles_[static_cast<std::size_t>(random_.Random(static_cast<int>(titles_.size())))];
  GLSpaceText1->SetText(entry.text);
  GLSpaceText1->Scale().SetX(entry.scale);
  GLSpaceText1->Scale().SetY(entry.scale);
  GLSpaceText1->Scale().SetZ(entry.scale);
}

}  // namespace show
