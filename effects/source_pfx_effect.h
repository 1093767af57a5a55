#pragma once
// Effects that feed particles into a particle FX manager from a scene object: the base with
// the manager link and the size factor, and the emitter that drops particles at a steady
// rate around its owner.

#include <string>

#include "platform/coordinates.h"
#include "platform/xcollection.h"

namespace effects {

class TGLParticleFXManager;

class TGLParticleFXEffect : public platform::TGLObjectPostEffect {
 public:
  // The manager that receives the particles; setting it only stores the reference.
  TGLParticleFXManager* Manager = nullptr;
  // Copied into every particle made (a size factor).
  float EffectScale = 1.0f;

  // The manager's name read from a record, until Loaded() binds it.
  const std::string& PendingManagerName() const { return managerName_; }
  // Binds the particle FX manager of the name read, if there is one, and forgets the name.
  void Loaded() override;

 protected:
  void WriteBase(platform::TWriter& writer) const;
  void ReadBase(platform::TReader& reader);

 private:
  std::string managerName_;
};

enum TGLSourcePFXVelocityMode { svmAbsolute, svmRelative };
enum TGLSourcePFXPositionMode { spmAbsoluteOffset, spmRelative };
enum TGLSourcePFXDispersionMode { sdmFast, sdmIsotropic };

class TGLSourcePFXEffect : public TGLParticleFXEffect {
 public:
  INTRO_XITEM_CLASS(TGLSourcePFXEffect)
  TGLSourcePFXEffect() = default;

  // The newest record versions this program writes and reads.
  static constexpr int kBaseVersion = 1;
  static constexpr int kVersion = 6;

  std::string FriendlyName() const override { return "PFX Source"; }
  std::string FriendlyDescription() const override { return "Simple Particles FX Source"; }
  void WriteToFiler(platform::TWriter& writer) const override;
  // Older records read with defaults for what they lack; newer ones are refused.
  void ReadFromFiler(platform::TReader& reader) override;

  platform::TGLCoordinates& InitialVelocity() { return initialVelocity_; }
  const platform::TGLCoordinates& InitialVelocity() const { return initialVelocity_; }
  float VelocityDispersion = 0.0f;
  platform::TGLCoordinates& InitialPosition() { return initialPosition_; }
  const platform::TGLCoordinates& InitialPosition() const { return initialPosition_; }
  float PositionDispersion = 0.0f;
  platform::TGLCoordinates& PositionDispersionRange() { return positionDispersionRange_; }
  const platform::TGLCoordinates& PositionDispersionRange() const {
    return positionDispersionRange_;
  }
  // Seconds between two particles; 0 stops emission. A negative value is kept as 0, and
  // time already pending beyond the new interval is cut back to it.
  float ParticleInterval() const { return particleInterval_; }
  void SetParticleInterval(float seconds);
  TGLSourcePFXVelocityMode VelocityMode = svmAbsolute;
  TGLSourcePFXPositionMode PositionMode = spmAbsoluteOffset;
  TGLSourcePFXDispersionMode DispersionMode = sdmFast;
  // Kept in the record; emission does not use it.
  float RotationDispersion = 0.0f;
  bool Enabled = true;
  bool DisabledIfOwnerInvisible = false;

  // Time accumulated towards the next particles.
  double PendingTime() const { return pendingTime_; }

  // Lets time pass while the effect is active (enabled, bound, with a positive interval,
  // its owner shown or visibility ignored) and emits the particles that time is worth,
  // all stamped with newTime.
  void DoProgress(const platform::TProgressTimes& times) override;
  // Emits `count` particles around the owner's emission point, stamped with `time`.
  void EmitParticles(int count, double time);
  // A random offset: uniform in the box (sdmFast) or ellipsoid (sdmIsotropic) of
  // half-extents dispersion x range. Draws x, y, z in this order from the program's
  // generator.
  static platform::TAffineVector RandomDispersion(TGLSourcePFXDispersionMode mode, float dispersion,
                                                  const platform::TAffineVector& range);

 private:
  platform::TGLCoordinates initialVelocity_{platform::TVector(0.0f)};
  platform::TGLCoordinates initialPosition_{platform::TVector(0.0f, 0.0f, 0.0f, 1.0f)};
  platform::TGLCoordinates positionDispersionRange_{platform::TVector(1.0f, 1.0f, 1.0f, 0.0f)};
  float particleInterval_ = 0.1f;
  double pendingTime_ = 0.0;
};

}  // namespace effects
