#pragma once
// The fire around the title word: a frame-clock-driven manager holding the fire's settings
// and the effects that draw it, and the effect item that binds a scene object to it.

#include <string>
#include <vector>

#include "effects/manager_registry.h"
#include "platform/cadencer.h"
#include "platform/color.h"
#include "platform/coordinates.h"
#include "platform/reduced_additive_pass.h"
#include "platform/scene_object.h"
#include "platform/xcollection.h"

namespace effects {

class TGLBFireFX;

class TGLFireFXManager : public platform::TGLCadencedComponent {
 public:
  INTRO_COMPONENT_CLASS(TGLFireFXManager)
  TGLFireFXManager();
  // Every client effect is left without a manager.
  ~TGLFireFXManager() override;

  // Acceleration of every particle, units per second squared.
  platform::TGLCoordinates& FireDir() { return fireDir_; }
  // Velocity of each stream particle at birth, units per second.
  platform::TGLCoordinates& InitialDir() { return initialDir_; }

  // Capacity of the particle pool; a negative value counts as 0.
  int MaxParticles() const { return maxParticles_; }
  void SetMaxParticles(int count);

  platform::TGLColor& InnerColor() { return innerColor_; }
  platform::TGLColor& OuterColor() { return outerColor_; }
  // Assigning a whole colour restarts the fire; changing a component of it does not.
  void SetInnerColor(const platform::TGLColor& color);
  void SetOuterColor(const platform::TGLColor& color);

  // Tunables; the director writes Disabled, FireDensity and FireRadius between ticks.
  float ParticleSize = 1.0f;
  float FireDensity = 1.0f;
  float FireEvaporation = 0.86f;
  float FireCrown = 0.0f;
  int ParticleLife = 3;
  float FireBurst = 0.0f;
  float FireRadius = 1.0f;
  bool Disabled = false;
  bool Paused = false;
  float ParticleInterval = 0.1f;
  bool UseInterval = true;
  bool NoZWrite = true;

  // The object whose absolute position is the emission point; forgotten when it goes.
  platform::TGLBaseSceneObject* Reference() const { return reference_; }
  void SetReference(platform::TGLBaseSceneObject* reference);

  // The effects that draw this manager's particles, in the order they joined.
  const std::vector<TGLBFireFX*>& Clients() const { return clients_; }

  // One fire particle; w of position is 1, w of velocity 0.
  struct TFireParticle {
    platform::TVector position;
    platform::TVector velocity;
    float alpha;
    float timeToLive;
    float lifeLength;
  };
  // The live particles are the first ParticleCount() slots.
  int ParticleCount() const { return particleCount_; }
  const TFireParticle& Particle(int index) const {
    return particles_.at(static_cast<std::size_t>(index));
  }
  float IntervalAccumulator() const { return accumulator_; }

  // Empties the fire.
  void ResetFire();
  // Throws particles in all directions from the emission point, as many as fit below
  // MaxParticles (count < 0) or `count`; ignores Disabled, Paused and the stream's interval.
  void SpawnBurst(float minInitialSpeed, float maxInitialSpeed, float lifeBoost, int count = -1);
  // The emission point: Reference's absolute position, else the origin.
  platform::TVector EmissionPoint() const;

  void DoProgress(const platform::TProgressTimes& times) override;

 protected:
  void Notification(platform::TComponent* component, platform::TOperation operation) override;

 private:
  friend class TGLBFireFX;

  TManagerRegistration registration_{this};
  platform::TGLCoordinates fireDir_{platform::TVector(0.0f, 0.5f, 0.0f, 0.0f)};
  platform::TGLCoordinates initialDir_{platform::TVector(0.0f, 1.0f, 0.0f, 0.0f)};
  int maxParticles_ = 256;
  platform::TGLColor innerColor_{1.0f, 1.0f, 0.0f, 1.0f};
  platform::TGLColor outerColor_{1.0f, 0.5f, 0.0f, 1.0f};
  platform::TGLBaseSceneObject* reference_ = nullptr;
  std::vector<TGLBFireFX*> clients_;
  std::vector<TFireParticle> particles_;
  int particleCount_ = 0;
  float accumulator_ = 0.0f;

  // Ages, moves and removes particles, then lets the stream emit, over a step of `dt`.
  void AdvanceFire(float dt);
};

class TGLBFireFX : public platform::TGLObjectPostEffect {
 public:
  INTRO_XITEM_CLASS(TGLBFireFX)
  TGLBFireFX() = default;
  ~TGLBFireFX() override;
  TGLBFireFX(const TGLBFireFX&) = delete;
  TGLBFireFX& operator=(const TGLBFireFX&) = delete;

  static constexpr int kVersion = 0;

  std::string FriendlyName() const override { return "FireFX"; }
  std::string FriendlyDescription() const override { return "Fire FX"; }
  // Takes the source's manager when the source is a fire effect, then its name.
  void Assign(const platform::TXCollectionItem& source) override;
  void WriteToFiler(platform::TWriter& writer) const override;
  void ReadFromFiler(platform::TReader& reader) override;
  // Binds the fire manager of the name read, if there is one, and forgets the name.
  void Loaded() override;

  TGLFireFXManager* Manager() const { return manager_; }
  // Leaves the old manager's clients and joins the new one's.
  void SetManager(TGLFireFXManager* manager);

  const std::string& PendingManagerName() const { return managerName_; }

  // Draws the manager's particles as soft camera-facing hexagons, right after the owner.
  // They only add to the frame, so a fire whose hexagons pile up deep over much of the view
  // is drawn at half the resolution (platform/reduced_additive_pass.h).
  void Render(platform::TRenderContextInfo& rci) override;

 private:
  TGLFireFXManager* manager_ = nullptr;
  std::string managerName_;
  platform::TReducedAdditivePass reducedPass_;
};

}  // namespace effects
