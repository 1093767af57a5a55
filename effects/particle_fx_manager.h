#pragma once
// The layers of a particle FX manager: the frame-clock-driven component with its renderer
// link and blending, the motion settings, and the colours and sizes over a particle's life.

#include <functional>

#include "effects/life_colors.h"
#include "effects/manager_registry.h"
#include "platform/cadencer.h"
#include "platform/coordinates.h"
#include "platform/material.h"

namespace effects {

class TGLParticle;
class TGLParticleFXRenderer;

using TPFXCreateParticleEvent =
    std::function<void(platform::TObject* Sender, TGLParticle* particle)>;

class TGLParticleFXManager : public platform::TGLCadencedComponent {
 public:
  TGLParticleFXManager();
  // Leaves the registry and its renderer; the clock is left by the base.
  ~TGLParticleFXManager() override;

  TGLParticleFXRenderer* Renderer() const { return renderer_; }
  // Detaches from the old renderer and attaches to the new one.
  void SetRenderer(TGLParticleFXRenderer* renderer);

  platform::TBlendingMode BlendingMode() const { return blendingMode_; }
  void SetBlendingMode(platform::TBlendingMode mode);

  TPFXCreateParticleEvent OnCreateParticle;
  // When set, the manager is destroyed once it has no particles left.
  bool FreeWhenEmpty = false;

  // Something its renderer draws changed: the renderer rebuilds and the view repaints.
  virtual void NotifyChange();

 private:
  TManagerRegistration registration_{this};
  TGLParticleFXRenderer* renderer_ = nullptr;
  platform::TBlendingMode blendingMode_ = platform::bmAdditive;
};

class TGLDynamicPFXManager : public TGLParticleFXManager {
 public:
  TGLDynamicPFXManager() = default;

  // Added to every velocity, per second; the director changes X and Z between ticks.
  platform::TGLCoordinates& Acceleration() { return acceleration_; }
  const platform::TGLCoordinates& Acceleration() const { return acceleration_; }
  // Velocity factor per second (1: no friction).
  float Friction = 1.0f;
  // The newTime of the latest progress step; ages are measured against it.
  double CurrentTime = 0.0;
  // Centre of the swirl of spinning particles.
  platform::TAffineVector SpinCenter{0.0f};

 private:
  platform::TGLCoordinates acceleration_{platform::TVector(0.0f)};
};

class TGLLifeColoredPFXManager : public TGLDynamicPFXManager {
 public:
  // One life colour at 3 seconds: particles fade from the manager's colours to
  // transparent black over three seconds.
  TGLLifeColoredPFXManager();

  TPFXLifeColors& LifeColors() { return lifeColors_; }
  const TPFXLifeColors& LifeColors() const { return lifeColors_; }
  void SetLifeColors(const TPFXLifeColors& colors) { lifeColors_.Assign(colors); }

  // The colours at age 0, read when drawing: rewriting them recolours live particles.
  platform::TGLColor& ColorInner() { return colorInner_; }
  const platform::TGLColor& ColorInner() const { return colorInner_; }
  platform::TGLColor& ColorOuter() { return colorOuter_; }
  const platform::TGLColor& ColorOuter() const { return colorOuter_; }
  float ParticleSize = 1.0f;

 private:
  TPFXLifeColors lifeColors_;
  platform::TGLColor colorInner_{1.0f, 1.0f, 0.0f, 1.0f};
  platform::TGLColor colorOuter_{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace effects
