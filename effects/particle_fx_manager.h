#pragma once
// The layers of a particle FX manager: the frame-clock-driven component that owns its
// particles, with its renderer link, drawing hooks and blending; the motion settings and
// the per-tick step; and the colours and sizes over a particle's life.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "effects/life_colors.h"
#include "effects/manager_registry.h"
#include "platform/cadencer.h"
#include "platform/coordinates.h"
#include "platform/filer.h"
#include "platform/gl.h"
#include "platform/material.h"
#include "platform/render_context.h"

namespace effects {

class TGLParticleFXManager;
class TGLParticleFXRenderer;

// One particle: a plain record its manager moves, ages and draws. Managers may make
// particles of a derived class (see TGLParticleFXManager::NewParticle).
class TGLParticle {
 public:
  TGLParticle() = default;
  virtual ~TGLParticle() = default;
  TGLParticle(const TGLParticle&) = delete;
  TGLParticle& operator=(const TGLParticle&) = delete;

  // Serial number given by the manager at creation.
  std::int32_t ID = 0;
  // Set when the particle joins a manager's list.
  TGLParticleFXManager* Manager = nullptr;
  platform::TAffineVector Position{0.0f};
  // World units per second.
  platform::TAffineVector Velocity{0.0f};
  // Swirl rate about the manager's SpinCenter, radians per second.
  float Spin = 0.0f;
  // Frame-clock seconds.
  double CreationTime = 0.0;
  // Size factor handed on by the emitting effect.
  float EffectScale = 1.0f;

  // ID, position, velocity and creation time; spin and effect scale are not kept. Only
  // version 0 reads.
  virtual void WriteToFiler(platform::TWriter& writer) const;
  virtual void ReadFromFiler(platform::TReader& reader);
};

// A manager's particles in creation order. Dead particles are blanked in place during a
// pass and the list is packed once at the end, so removal costs a single sweep.
class TGLParticleList {
 public:
  explicit TGLParticleList(TGLParticleFXManager* owner) : owner_(owner) {}
  TGLParticleList(const TGLParticleList&) = delete;
  TGLParticleList& operator=(const TGLParticleList&) = delete;

  int ItemCount() const { return static_cast<int>(items_.size()); }
  // The storage itself, for loops that index it directly; valid until the next AddItem or
  // Pack. A blanked entry reads null.
  std::span<const std::unique_ptr<TGLParticle>> List() const { return items_; }
  // Makes the list's owner the particle's manager and appends it.
  TGLParticle& AddItem(std::unique_ptr<TGLParticle> particle);
  // Destroys the particle at `index` and leaves its entry blank until Pack.
  void DestroyItem(int index);
  // Drops the blank entries; the others keep their order.
  void Pack();

  // The live particles in order. Reading replaces the list by particles of the owner's
  // class, all of them the owner's.
  void WriteToFiler(platform::TWriter& writer) const;
  void ReadFromFiler(platform::TReader& reader);

 private:
  static constexpr std::size_t kGrowthStep = 64;
  TGLParticleFXManager* owner_;
  std::vector<std::unique_ptr<TGLParticle>> items_;
};

using TPFXCreateParticleEvent =
    std::function<void(platform::TObject* Sender, TGLParticle* particle)>;

class TGLParticleFXManager : public platform::TGLCadencedComponent {
 public:
  TGLParticleFXManager();
  // Leaves the registry and its renderer and destroys its particles; the clock is left by
  // the base.
  ~TGLParticleFXManager() override;

  TGLParticleFXRenderer* Renderer() const { return renderer_; }
  // Detaches from the old renderer and attaches to the new one.
  void SetRenderer(TGLParticleFXRenderer* renderer);

  platform::TBlendingMode BlendingMode() const { return blendingMode_; }
  void SetBlendingMode(platform::TBlendingMode mode);

  TGLParticleList& Particles() { return particles_; }
  const TGLParticleList& Particles() const { return particles_; }
  int ParticleCount() const { return particles_.ItemCount(); }
  // The ID the next particle gets; it keeps counting across removals.
  std::int32_t NextParticleID() const { return nextParticleID_; }

  // A new particle of this manager's class: numbered, stamped with the frame clock's time
  // (when there is a clock), kept and announced through OnCreateParticle. The caller then
  // places it and sets it moving.
  virtual TGLParticle& CreateParticle();

  TPFXCreateParticleEvent OnCreateParticle;
  // Kept with the other settings; only a manager without its own progress step would free
  // itself once empty, and every manager class here moves its particles in its own.
  bool FreeWhenEmpty = false;

  // Something its renderer draws changed: the renderer rebuilds and the view repaints.
  virtual void NotifyChange();

  // The drawing hooks of a renderer's pass: PrepareRendering and FinishRendering once per
  // pass, around every run of this manager's particles BeginBatch, DrawParticle for each
  // and EndBatch. TextureTarget is the texture target the renderer enables for the runs
  // (0 for none).
  virtual GLenum TextureTarget() const = 0;
  virtual void PrepareRendering(platform::TRenderContextInfo& rci) = 0;
  virtual void BeginBatch(platform::TRenderContextInfo& rci) = 0;
  virtual void DrawParticle(platform::TRenderContextInfo& rci, const TGLParticle& particle) = 0;
  virtual void EndBatch(platform::TRenderContextInfo& rci) = 0;
  virtual void FinishRendering(platform::TRenderContextInfo& rci) = 0;

 protected:
  // The class of the particles this manager makes.
  virtual std::unique_ptr<TGLParticle> NewParticle() const;
  // Reads particles of that class.
  friend class TGLParticleList;

  // From the renderer's blending to this manager's around a batch, and back, touching only
  // what differs so a run of batches costs little.
  void ApplyBlending() const;
  void RestoreBlending() const;

 private:
  TManagerRegistration registration_{this};
  TGLParticleFXRenderer* renderer_ = nullptr;
  platform::TBlendingMode blendingMode_ = platform::bmAdditive;
  TGLParticleList particles_{this};
  std::int32_t nextParticleID_ = 0;
};

// Switches GL blending from the `current` mode to the `wanted` one. Only bmTransparency
// and bmAdditive blend; any other wanted mode turns blending off.
void SwitchBlending(platform::TBlendingMode current, platform::TBlendingMode wanted);

class TGLDynamicPFXManager : public TGLParticleFXManager {
 public:
  TGLDynamicPFXManager() = default;

  // Added to every velocity, per second; the director changes X and Z between ticks.
  platform::TGLCoordinates& Acceleration() { return acceleration_; }
  const platform::TGLCoordinates& Acceleration() const { return acceleration_; }
  // Velocity factor per second (1: no friction). Applied as Friction^dt so the decay does
  // not depend on the frame rate; a negative factor counts as 0.
  float Friction = 1.0f;
  // The newTime of the latest progress step; ages are measured against it.
  double CurrentTime = 0.0;
  // Centre of the swirl of spinning particles.
  platform::TAffineVector SpinCenter{0.0f};

  // Seconds a particle may live.
  virtual double MaximumAge() const = 0;

  // Removes the particles that reached MaximumAge, then moves the others: old velocity
  // first, then swirl, acceleration and friction.
  void DoProgress(const platform::TProgressTimes& times) override;

 private:
  // From SpinCenter towards the camera the renderer's scene was last drawn with; none
  // without a renderer in a scene that has been drawn.
  std::optional<platform::TAffineVector> SwirlAxis() const;

  platform::TGLCoordinates acceleration_{platform::TVector(0.0f)};
};

// Four quad corners, in the order the sprite managers draw them.
using TQuadCorners = std::array<platform::TAffineVector, 4>;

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

  // The last life colour's LifeTime: without life colours particles never age out.
  double MaximumAge() const override { return lifeColors_.LastLifeTime(); }

  // Takes the life colours for the pass and their interval ratios; the lookups below work
  // only between PrepareRendering and FinishRendering.
  void PrepareRendering(platform::TRenderContextInfo& rci) override;
  void FinishRendering(platform::TRenderContextInfo& rci) override;

  // Ages in seconds. Past the last life colour the values extrapolate, but particles are
  // removed before they get there.
  void ColorsAt(float age, platform::TVector& inner, platform::TVector& outer) const;
  platform::TVector InnerColorAt(float age) const;
  platform::TVector OuterColorAt(float age) const;
  // None when no life colour around that age changes the size (so a SizeScale of 1
  // everywhere costs nothing).
  std::optional<float> SizeScaleAt(float age) const;
  // Radians, from no turn at age 0; none when no life colour around that age turns.
  std::optional<float> RotateAngleAt(float age) const;
  // Turns a particle's quad about `viewAxis` through its centre by the angle at that age,
  // counter-clockwise as the viewer sees it, when any life colour of the pass turns.
  void RotateQuad(TQuadCorners& corners, float age, const platform::TAffineVector& centre,
                  const platform::TAffineVector& viewAxis) const;

 private:
  // The life colour an age falls before (k) and how far it is from the previous one (u).
  struct TLifeInterval {
    int k;
    float u;
  };
  TLifeInterval Locate(float age) const;

  TPFXLifeColors lifeColors_;
  platform::TGLColor colorInner_{1.0f, 1.0f, 0.0f, 1.0f};
  platform::TGLColor colorOuter_{0.0f, 0.0f, 0.0f, 0.0f};
  // The pass's life colours, for unchecked indexing per particle.
  std::vector<const TPFXLifeColor*> passColors_;
  bool prepared_ = false;
  bool passRotates_ = false;
};

}  // namespace effects
