// The sprite fountains: each particle gets a colour, a size and a birth time when handed
// out, fades in over a second and out over eight, and is removed after ten.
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
#include "text/hud_objects.h"
#include "text/space_text.h"

namespace show {

// The generator is shared with the size and format draws, so with a fixed seed an added or removed
// draw changes everything drawn after it.
platform::TVector Tmainform::RandomColor() {
  const float r = static_cast<float>(random_.Random());
  const float g = static_cast<float>(random_.Random());
  const float b = static_cast<float>(random_.Random());
  return {r, g, b, 1.0f};
}

// Emission carries the colour and diffuse alpha the fading, which FadeOrKill drives from zero. The
// cast throws std::bad_cast if the particle is not a sprite.
void Tmainform::GLParticles1ActivateParticle(platform::TObject* /*Sender*/,
                                             platform::TGLBaseSceneObject* particle) {
  auto& sprite = dynamic_cast<platform::TGLSprite&>(*particle);
  sprite.Material().FrontProperties().Emission().SetColor(RandomColor());
  sprite.Material().FrontProperties().Diffuse().SetAlpha(0.0f);
  // Until AmokEnd width and height are drawn separately, so sprites need not be square; from that
  // tick on they are 1 by 1 and no size is drawn.
  if (state_.Tick < state_.AmokEnd) {
    const int w = random_.Random(6);
    const int h = random_.Random(6);
    sprite.SetSize(static_cast<float>(w), static_cast<float>(h));
  } else {
    sprite.SetSize(1.0f, 1.0f);
  }
  // TagFloat keeps the birth time. FadeOrKill subtracts it from the progress time, so both must
  // come from the same clock.
  sprite.TagFloat = static_cast<float>(GLCadencer1->CurrentTime());
}

void Tmainform::GLParticles2ActivateParticle(platform::TObject* /*Sender*/,
                                             platform::TGLBaseSceneObject* particle) {
  auto& sprite = dynamic_cast<platform::TGLSprite&>(*particle);
  sprite.Material().FrontProperties().Emission().SetColor(RandomColor());
  sprite.Material().FrontProperties().Diffuse().SetAlpha(0.0f);
  const int k = random_.Random(40);
  // Converting k before the division keeps the fraction: k = 20 gives 0.2 + 0.7 - 0.2 = 0.7, where
  // integer division would make the first term 0.
  const float size = static_cast<float>(static_cast<long double>(k) / 100 + 0.7L - 0.2L);
  sprite.SetSize(size, size);
  // The format is set on either outcome, so an earlier choice for this sprite cannot linger.
  sprite.Material().Texture().SetTextureFormat(random_.Random(2) == 0 ? platform::tfDefault
                                                                      : platform::tfLuminance);
  sprite.TagFloat = static_cast<float>(GLCadencer1->CurrentTime());
}

// Alpha equals the age during the first second, then follows (9 - age) / 9: about 0.89 at age 1,
// 0.44 at age 5 and 0 at age 9.
void Tmainform::FadeOrKill(effects::TGLParticles& pool, platform::TObject* Sender,
                           double newTime) {
  auto& sprite = dynamic_cast<platform::TGLSprite&>(*Sender);
  const double age = newTime - sprite.TagFloat;
  // Tested first and on its own branch, so the sprite is not touched again once the pool has it
  // back.
  if (age > 10.0) {
    pool.KillParticle(&sprite);
  } else if (age < 1.0) {
    sprite.Material().FrontProperties().Diffuse().SetAlpha(static_cast<float>(age));
  } else {
    sprite.Material().FrontProperties().Diffuse().SetAlpha(static_cast<float>((9.0 - age) / 9.0));
  }
}

// The pool must be the one that handed the sprite out: GLParticles1 here, GLParticles2 in the
// handler below.
void Tmainform::Sprite1Progress(platform::TObject* Sender, double /*deltaTime*/,
                                double newTime) {
  FadeOrKill(*GLParticles1, Sender, newTime);
}

void Tmainform::GLSprite2Progress(platform::TObject* Sender, double /*deltaTime*/,
                                  double newTime) {
  FadeOrKill(*GLParticles2, Sender, newTime);
}

}  // namespace show
