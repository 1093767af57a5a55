#pragma once
// Motion behaviours: an inertia that keeps its object translating and spinning (with
// optional damping), and an acceleration that feeds the inertia's translation speed.

#include <string_view>

#include "platform/coordinates.h"
#include "platform/scene_object.h"
#include "platform/xcollection.h"

namespace effects {

// The deceleration c + l·v + q·v² applied to a speed.
class TGLDamping {
 public:
  float Constant = 0.0f;
  float Linear = 0.0f;
  float Quadratic = 0.0f;

  void Assign(const TGLDamping& source);
  bool operator==(const TGLDamping&) const = default;

  // The speed left after decelerating for `deltaTime` seconds. The deceleration depends on
  // the speed itself, so it is integrated in explicit steps of at most 0.01 s: a whole tick
  // in one step would overshoot badly at low frame rates.
  double DampedSpeed(double speed, double deltaTime) const;

  // Stored under `name`: a version, whether any term is set, then the three terms.
  void WriteToFiler(platform::TWriter& writer, std::string_view name) const;
  void ReadFromFiler(platform::TReader& reader, std::string_view name);
};

class TGLBInertia : public platform::TGLBehaviour {
 public:
  INTRO_XITEM_CLASS(TGLBInertia)
  TGLBInertia() = default;

  std::string FriendlyName() const override { return "Simple Inertia"; }
  std::string FriendlyDescription() const override {
    return "A simple translation and rotation inertia";
  }
  bool UniqueItem() const override { return true; }

  // Copies only from a source of exactly this class; any other gives just its name.
  void Assign(const platform::TXCollectionItem& source) override;
  void WriteToFiler(platform::TWriter& writer) const override;
  void ReadFromFiler(platform::TReader& reader) override;

  // Damps the speeds (if enabled), then moves and turns the owner by them over deltaTime.
  void DoProgress(const platform::TProgressTimes& times) override;

  // Kept for the record and copies; no motion rule reads it.
  float Mass = 1.0f;
  platform::TGLCoordinates& TranslationSpeed() { return translationSpeed_; }
  const platform::TGLCoordinates& TranslationSpeed() const { return translationSpeed_; }
  // Degrees per second, written directly by the director between ticks.
  float TurnSpeed = 0.0f;
  float RollSpeed = 0.0f;
  float PitchSpeed = 0.0f;
  bool DampingEnabled = true;
  TGLDamping& TranslationDamping() { return translationDamping_; }
  const TGLDamping& TranslationDamping() const { return translationDamping_; }
  TGLDamping& RotationDamping() { return rotationDamping_; }
  const TGLDamping& RotationDamping() const { return rotationDamping_; }

 private:
  platform::TGLCoordinates translationSpeed_{platform::TVector(0.0f)};
  TGLDamping translationDamping_;
  TGLDamping rotationDamping_;
};

class TGLBAcceleration : public platform::TGLBehaviour {
 public:
  INTRO_XITEM_CLASS(TGLBAcceleration)
  TGLBAcceleration() = default;

  std::string FriendlyName() const override { return "Simple Acceleration"; }
  std::string FriendlyDescription() const override { return "A simple and constant acceleration"; }

  // Copies only from a source of exactly this class; any other gives just its name.
  void Assign(const platform::TXCollectionItem& source) override;
  void WriteToFiler(platform::TWriter& writer) const override;
  void ReadFromFiler(platform::TReader& reader) override;

  // Feeds the owner's inertia, which is created behind this item when there is none yet.
  void DoProgress(const platform::TProgressTimes& times) override;

  // Units per second squared, written directly by the director between ticks.
  platform::TGLCoordinates& Acceleration() { return acceleration_; }
  const platform::TGLCoordinates& Acceleration() const { return acceleration_; }

 private:
  platform::TGLCoordinates acceleration_{platform::TVector(0.0f)};
};

// The list's first inertia (or one derived from it); a new default one is appended when the
// list has none, so the caller always has somewhere to put a speed.
TGLBInertia& FindOrAddInertia(platform::TGLBehaviours& behaviours);
TGLBInertia& FindOrAddInertia(platform::TGLBaseSceneObject& object);

// TranslationSpeed += acceleration * deltaTime, all four components, one change notice.
void AccelerateTranslation(TGLBInertia& inertia, double deltaTime,
                           const platform::TVector& acceleration);

}  // namespace effects
