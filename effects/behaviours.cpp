/*
 * Moves and spins scene objects, one step for each progress tick. An inertia holds the speeds,
 * damps them and then adds them to its owner's position and angles. An acceleration moves nothing
 * itself: it finds or creates the inertia of its owner and raises that one's translation speed.
 * Both are stored as named fields behind two version numbers, read back in the order they were
 * written, so a change to a writer needs the same change in its reader.
 */
#include "effects/behaviours.h"

#include <memory>
#include <string>
#include <typeinfo>

#include "effects/record_fields.h"
#include "platform/assert.h"

namespace effects {
namespace {

const platform::TVector kZero(0.0f);

// Keeps the fields of two dampings in one record apart: "TranslationDamping" and "Linear" give
// "TranslationDamping.Linear".
std::string Label(std::string_view name, std::string_view part) {
  return std::string(name) + "." + std::string(part);
}

// Every behaviour record opens with the base behaviour's version, which has only ever been 0,
// then the behaviour's own version, which no reader has needed to look at.
void WriteBehaviourVersions(platform::TWriter& writer) {
  writer.WriteInteger("BaseVersion", 0);
  writer.WriteInteger("Version", 0);
}

// Mirrors WriteBehaviourVersions; the second number is read only to get past it, and its value is
// dropped.
void ReadBehaviourVersions(platform::TReader& reader) {
  CheckVersion(reader, "base version", reader.ReadInteger("BaseVersion"), 0);
  reader.ReadInteger("Version");
}

// Explicit integration steps; short enough that a strong damping stays stable.
constexpr double kDampingStep = 0.01;

// Damping slows a spin down to a standstill but never turns it the other way.
float DampedAngularSpeed(const TGLDamping& damping, float speed, double deltaTime) {
  // Damping works on a magnitude, so a negative speed is negated on the way in and out. With only
  // a constant term of 5, a speed of -10 becomes -5 after one second and 0 after three. A speed of
  // 0 takes the second path, where the positive result is cut back to 0.
  if (speed > 0.0f) {
    const double damped = damping.DampedSpeed(speed, deltaTime);
    return damped > 0.0 ? static_cast<float>(damped) : 0.0f;
  }
  const double damped = -damping.DampedSpeed(-speed, deltaTime);
  return damped < 0.0 ? static_cast<float>(damped) : 0.0f;
}

// Turns the owner pointer into a reference once, so that the DoProgress methods need no null test
// of their own.
platform::TGLBaseSceneObject& OwnerOf(const platform::TGLBehaviour& behaviour) {
  platform::TGLBaseSceneObject* owner = behaviour.OwnerBaseSceneObject();
  INTRO_ASSERT(owner != nullptr,
               std::string(behaviour.ClassName()) + ": progressed outside an object's behaviours");
  return *owner;
}

}  // namespace

double TGLDamping::DampedSpeed(double speed, double deltaTime) const {
  // Full steps first, then the remainder: 0.025 s runs as 0.01, 0.01 and 0.005. A zero or negative
  // time leaves the speed as it was.
  while (deltaTime > 0.0) {
    double step = deltaTime;
    if (deltaTime > kDampingStep) {
      step = kDampingStep;
      deltaTime -= kDampingStep;
    } else {
      deltaTime = 0.0;
    }
    // All three terms use the speed at the start of the step. The result may cross zero: a speed
    // of 0.01 under a constant term of 2 ends a 0.01 s step at -0.01. Callers have to clamp it.
    speed -= (Constant + Linear * speed + Quadratic * speed * speed) * step;
  }
  return speed;
}

void TGLDamping::Assign(const TGLDamping& source) {
  *this = source;
}

void TGLDamping::WriteToFiler(platform::TWriter& writer, std::string_view name) const {
  writer.WriteInteger(Label(name, "Version"), 0);
  // A damping with no term set takes just two fields, so the reader must stop after a false flag
  // as well.
  const bool stored = Constant != 0.0f || Linear != 0.0f || Quadratic != 0.0f;
  writer.WriteBoolean(Label(name, "Stored"), stored);
  if (!stored) return;
  writer.WriteFloat(Label(name, "Constant"), Constant);
  writer.WriteFloat(Label(name, "Linear"), Linear);
  writer.WriteFloat(Label(name, "Quadratic"), Quadratic);
}

void TGLDamping::ReadFromFiler(platform::TReader& reader, std::string_view name) {
  CheckVersion(reader, Label(name, "Version"), reader.ReadInteger(Label(name, "Version")), 0);
  // Resets all terms, or an object read over earlier values would keep its old damping.
  if (!reader.ReadBoolean(Label(name, "Stored"))) {
    *this = TGLDamping();
    return;
  }
  Constant = static_cast<float>(reader.ReadFloat(Label(name, "Constant")));
  Linear = static_cast<float>(reader.ReadFloat(Label(name, "Linear")));
  Quadratic = static_cast<float>(reader.ReadFloat(Label(name, "Quadratic")));
}

void TGLBInertia::Assign(const platform::TXCollectionItem& source) {
  // Compares the dynamic types of both sides, which is what makes the static_cast below valid. The
  // base Assign runs either way.
  if (typeid(source) == typeid(*this)) {
    const auto& inertia = static_cast<const TGLBInertia&>(source);
    Mass = inertia.Mass;
    translationSpeed_ = inertia.translationSpeed_;
    TurnSpeed = inertia.TurnSpeed;
    RollSpeed = inertia.RollSpeed;
    PitchSpeed = inertia.PitchSpeed;
    DampingEnabled = inertia.DampingEnabled;
    translationDamping_.Assign(inertia.translationDamping_);
    rotationDamping_.Assign(inertia.rotationDamping_);
  }
  TGLBehaviour::Assign(source);
}

void TGLBInertia::WriteToFiler(platform::TWriter& writer) const {
  WriteBehaviourVersions(writer);
  writer.WriteFloat("Mass", Mass);
  WriteCoordinates(writer, "TranslationSpeed", translationSpeed_.AsVector(), kZero);
  writer.WriteFloat("TurnSpeed", TurnSpeed);
  writer.WriteFloat("RollSpeed", RollSpeed);
  writer.WriteFloat("PitchSpeed", PitchSpeed);
  writer.WriteBoolean("DampingEnabled", DampingEnabled);
  translationDamping_.WriteToFiler(writer, "TranslationDamping");
  rotationDamping_.WriteToFiler(writer, "RotationDamping");
}

void TGLBInertia::ReadFromFiler(platform::TReader& reader) {
  ReadBehaviourVersions(reader);
  Mass = static_cast<float>(reader.ReadFloat("Mass"));
  translationSpeed_.SetVector(ReadCoordinates(reader, "TranslationSpeed", kZero));
  TurnSpeed = static_cast<float>(reader.ReadFloat("TurnSpeed"));
  RollSpeed = static_cast<float>(reader.ReadFloat("RollSpeed"));
  PitchSpeed = static_cast<float>(reader.ReadFloat("PitchSpeed"));
  DampingEnabled = reader.ReadBoolean("DampingEnabled");
  translationDamping_.ReadFromFiler(reader, "TranslationDamping");
  rotationDamping_.ReadFromFiler(reader, "RotationDamping");
}

void TGLBInertia::DoProgress(const platform::TProgressTimes& times) {
  platform::TGLBaseSceneObject& owner = OwnerOf(*this);
  const double dt = times.deltaTime;
  // Stays zero when damping stops the object, so it does not move at all in that tick.
  platform::TVector move = kZero;
  if (DampingEnabled) {
    const float length = translationSpeed_.Length();
    // An object at rest has no direction to scale, and the division below would be by zero.
    if (length > 0.0f) {
      const double damped = translationDamping_.DampedSpeed(length, dt);
      if (damped > 0.0) {
        // Scaling by the ratio changes the speed but keeps its direction: 4 damped to 3 multiplies
        // each component by 0.75. The move then uses the damped speed, not the one the tick began
        // with.
        translationSpeed_.Scale(static_cast<float>(damped / length));
        move = translationSpeed_.AsVector();
      } else {
        // Stopped within the tick: it must not drift back the other way.
        translationSpeed_.SetVector(kZero);
      }
    }
    TurnSpeed = DampedAngularSpeed(rotationDamping_, TurnSpeed, dt);
    RollSpeed = DampedAngularSpeed(rotationDamping_, RollSpeed, dt);
    PitchSpeed = DampedAngularSpeed(rotationDamping_, PitchSpeed, dt);
  } else {
    // Without damping the translation and the three angular speeds carry on unchanged.
    move = translationSpeed_.AsVector();
  }
  owner.Position().AddScaledVector(static_cast<float>(dt), move);
  // One angle after the other through the setters, which turn Direction and Up each time.
  owner.SetTurnAngle(static_cast<float>(owner.TurnAngle() + TurnSpeed * dt));
  // Speeds are per second, so 90 degrees a second over a tick of 1/60 s adds 1.5 degrees.
  owner.SetRollAngle(static_cast<float>(owner.RollAngle() + RollSpeed * dt));
  owner.SetPitchAngle(static_cast<float>(owner.PitchAngle() + PitchSpeed * dt));
}

void TGLBAcceleration::Assign(const platform::TXCollectionItem& source) {
  if (typeid(source) == typeid(*this)) {
    acceleration_ = static_cast<const TGLBAcceleration&>(source).acceleration_;
  }
  TGLBehaviour::Assign(source);
}

void TGLBAcceleration::WriteToFiler(platform::TWriter& writer) const {
  WriteBehaviourVersions(writer);
  WriteCoordinates(writer, "Acceleration", acceleration_.AsVector(), kZero);
}

void TGLBAcceleration::ReadFromFiler(platform::TReader& reader) {
  ReadBehaviourVersions(reader);
  acceleration_.SetVector(ReadCoordinates(reader, "Acceleration", kZero));
}

// If the owner's inertia progresses after this item, it moves by the raised speed within the same
// tick; if before, one tick later.
void TGLBAcceleration::DoProgress(const platform::TProgressTimes& times) {
  // The list may grow here; the pass that called us only walks the items it started with,
  // so a new inertia first moves the object on the next tick.
  AccelerateTranslation(FindOrAddInertia(OwnerOf(*this)), times.deltaTime,
                        acceleration_.AsVector());
}

TGLBInertia& FindOrAddInertia(platform::TGLBehaviours& behaviours) {
  // Looks before adding because an inertia declares itself a unique item, and so that repeated
  // calls keep feeding the same speed.
  if (auto* inertia = behaviours.GetByClass<TGLBInertia>()) return *inertia;
  // The list takes ownership and hands back a base reference; the cast holds because the item was
  // created as a TGLBInertia right here.
  return static_cast<TGLBInertia&>(behaviours.Add(std::make_unique<TGLBInertia>()));
}

TGLBInertia& FindOrAddInertia(platform::TGLBaseSceneObject& object) {
  return FindOrAddInertia(object.Behaviours());
}

void AccelerateTranslation(TGLBInertia& inertia, double deltaTime,
                           const platform::TVector& acceleration) {
  // An acceleration of 2 over 0.5 s adds 1 to the speed. Damping is left to the inertia's own
  // step.
  inertia.TranslationSpeed().AddScaledVector(static_cast<float>(deltaTime), acceleration);
}

}  // namespace effects
