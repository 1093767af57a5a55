/*
 * Turns elapsed time into particles around an owner object, and stores the emitter's settings as a
 * versioned record. DoProgress saves up time, works out how many particles it is worth and calls
 * EmitParticles, which has the manager create them and scatters them with RandomDispersion.
 * Reading a record yields the manager's name, not the manager, so Loaded() has to follow to bind
 * it. WriteToFiler and ReadFromFiler go through the fields in the same order, base part first, and
 * have to be changed as a pair.
 */
#include "effects/source_pfx_effect.h"

#include <cstdio>

#include "effects/manager_registry.h"
#include "effects/particle_fx_manager.h"
#include "effects/record_fields.h"
#include "platform/assert.h"
#include "platform/random.h"
#include "platform/scene_object.h"

namespace effects {
namespace {

// Used for both writing and reading: a value equal to its default is stored without components, so
// changing one of these would alter what existing records mean.
const platform::TVector kVelocityDefault(0.0f);
const platform::TVector kPositionDefault(0.0f, 0.0f, 0.0f, 1.0f);
const platform::TVector kRangeDefault(1.0f, 1.0f, 1.0f, 0.0f);
// A million particles a second from one source: each lives for seconds in its manager and is
// drawn on every frame, so a shorter interval would exhaust memory and frame time alike.
constexpr float kShortestStoredInterval = 1e-6f;

// Enumerations are stored as their ordinal; one outside the enumeration is bad data.
template <class E>
E ReadEnum(platform::TReader& reader, std::string_view label, int count) {
  // `count` is the number of enumerators, which must run from 0 without gaps: with 2, the values 0
  // and 1 pass and 2 is refused.
  const int value = reader.ReadInteger(label);
  if (value < 0 || value >= count) {
    reader.Fail(std::string(label) + " " + std::to_string(value) + " is not one of 0 to " +
                std::to_string(count - 1));
  }
  return static_cast<E>(value);
}

}  // namespace

// With no name read, a Manager set in code stays. A name that is not found leaves Manager
// unchanged too and is forgotten all the same, so a second call does not search again.
void TGLParticleFXEffect::Loaded() {
  if (!managerName_.empty()) {
    if (auto* manager = ManagerRegistry::Find<TGLParticleFXManager>(managerName_)) {
      Manager = manager;
    }
  }
  managerName_.clear();
}

void TGLParticleFXEffect::WriteBase(platform::TWriter& writer) const {
  writer.WriteInteger("BaseVersion", TGLSourcePFXEffect::kBaseVersion);
  writer.WriteString("Manager", Manager ? Manager->Name() : std::string());
  writer.WriteFloat("EffectScale", EffectScale);
}

void TGLParticleFXEffect::ReadBase(platform::TReader& reader) {
  const int version = reader.ReadInteger("BaseVersion");
  CheckVersion(reader, "base version", version, TGLSourcePFXEffect::kBaseVersion);
  Manager = nullptr;
  managerName_ = reader.ReadString("Manager");
  // Version 0 has no EffectScale field; reading one would take the next field in its place.
  EffectScale = version >= 1 ? static_cast<float>(reader.ReadFloat("EffectScale")) : 1.0f;
}

void TGLSourcePFXEffect::SetParticleInterval(float seconds) {
  if (seconds == particleInterval_) return;
  particleInterval_ = seconds < 0.0f ? 0.0f : seconds;
  // Avoids a burst after the interval is shortened: with 0.08 s pending and a change from 0.1 to
  // 0.02, the uncut time would yield (0.08 - 0.02) / 0.02 = 3 particles at once.
  if (pendingTime_ > particleInterval_) pendingTime_ = particleInterval_;
}

void TGLSourcePFXEffect::DoProgress(const platform::TProgressTimes& times) {
  // Leaving here lets no time build up, so an emitter switched on again starts without a backlog.
  if (!Enabled || !Manager || particleInterval_ <= 0.0f) return;
  const platform::TGLBaseSceneObject* owner = OwnerBaseSceneObject();
  if (owner && !owner->Visible() && DisabledIfOwnerInvisible) return;
  pendingTime_ += times.deltaTime;
  // One interval is held back: with an interval of 0.1 and 0.35 s pending, 2.5 truncates to 2
  // particles and 0.15 s remain. At 0.15 s the count is 0 and EmitParticles returns at once.
  if (pendingTime_ > particleInterval_) {
    // Rounded to a Single before truncation: a quotient just below a whole number that
    // rounds to it counts in full.
    const int count = static_cast<int>(
        static_cast<float>((pendingTime_ - particleInterval_) / particleInterval_));
    EmitParticles(count, times.newTime);
    pendingTime_ -= count * static_cast<double>(particleInterval_);
  }
}

void TGLSourcePFXEffect::EmitParticles(int count, double time) {
  if (!Manager || count <= 0) return;
  const platform::TGLBaseSceneObject* owner = OwnerBaseSceneObject();
  INTRO_ASSERT(owner, "TGLSourcePFXEffect: emitting without an owner object");
  const platform::TMatrix ownerMatrix = owner->AbsoluteMatrix();
  // w = 1 lets the owner's translation act in relative mode. For an unscaled owner at (5, 0, 0),
  // turned a quarter counterclockwise about z, the initial position (0, 1, 0) gives (4, 0, 0) when
  // relative and (5, 1, 0) as an absolute offset.
  const platform::TAffineVector base =
      PositionMode == spmRelative
          ? platform::TAffineVector(ownerMatrix *
                                    platform::TVector(initialPosition_.AsAffineVector(), 1.0f))
          : platform::TAffineVector(owner->AbsolutePosition()) + initialPosition_.AsAffineVector();
  // w = 0 leaves the translation out: the owner's rotation and scale act on the velocity, its
  // place does not.
  const platform::TAffineVector velocity =
      VelocityMode == svmRelative
          ? platform::TAffineVector(ownerMatrix *
                                    platform::TVector(initialVelocity_.AsAffineVector(), 0.0f))
          : initialVelocity_.AsAffineVector();
  const platform::TAffineVector range = positionDispersionRange_.AsAffineVector();
  for (int i = 0; i < count; ++i) {
    TGLParticle& particle = Manager->CreateParticle();
    particle.EffectScale = EffectScale;
    // Position draws its random numbers before velocity; exchanging the two would change what a
    // seeded run produces.
    particle.Position = base + RandomDispersion(DispersionMode, PositionDispersion, range);
    particle.Velocity = velocity + RandomDispersion(DispersionMode, VelocityDispersion,
                                                    platform::TAffineVector(1.0f));
    particle.CreationTime = time;
  }
}

platform::TAffineVector TGLSourcePFXEffect::RandomDispersion(TGLSourcePFXDispersionMode mode,
                                                             float dispersion,
                                                             const platform::TAffineVector& range) {
  platform::TRandom& random = platform::GlobalRandom();
  const auto centred = [&random] { return static_cast<float>(random.Random() - 0.5); };
  // The draws reach half a unit to either side, so doubling makes `dispersion` the half-extent: 2
  // with a range of 1 gives -2 to 2.
  const platform::TAffineVector size = range * (2.0f * dispersion);
  platform::TAffineVector v;
  // Isotropic mode redraws until the point lies in a sphere of radius 0.5, hence 0.25 for the
  // square: (0.4, 0.4, 0.1) gives 0.33 and is drawn again. Scaling after the test turns the sphere
  // into an ellipsoid.
  do {
    v.x = centred();
    v.y = centred();
    v.z = centred();
  } while (mode == sdmIsotropic && glm::dot(v, v) > 0.25f);
  return v * size;
}

void TGLSourcePFXEffect::WriteToFiler(platform::TWriter& writer) const {
  WriteBase(writer);
  writer.WriteInteger("Version", kVersion);
  WriteCoordinates(writer, "InitialVelocity", initialVelocity_.AsVector(), kVelocityDefault);
  WriteCoordinates(writer, "InitialPosition", initialPosition_.AsVector(), kPositionDefault);
  WriteCoordinates(writer, "PositionDispersionRange", positionDispersionRange_.AsVector(),
                   kRangeDefault);
  writer.WriteFloat("VelocityDispersion", VelocityDispersion);
  writer.WriteFloat("PositionDispersion", PositionDispersion);
  writer.WriteFloat("ParticleInterval", particleInterval_);
  writer.WriteInteger("VelocityMode", VelocityMode);
  writer.WriteInteger("DispersionMode", DispersionMode);
  writer.WriteBoolean("Enabled", Enabled);
  writer.WriteFloat("RotationDispersion", RotationDispersion);
  writer.WriteBoolean("DisabledIfOwnerInvisible", DisabledIfOwnerInvisible);
  // Another field after this one needs a higher kVersion and a version test in ReadFromFiler, so
  // that older records still read.
  writer.WriteInteger("PositionMode", PositionMode);
}

void TGLSourcePFXEffect::ReadFromFiler(platform::TReader& reader) {
  ReadBase(reader);
  // The version tells which fields are present; one newer than the record must be given its
  // default without a read. A version 2 record ends with DispersionMode, so Enabled becomes true
  // and RotationDispersion 0.
  const int version = reader.ReadInteger("Version");
  CheckVersion(reader, "version", version, kVersion);
  initialVelocity_.SetVector(ReadCoordinates(reader, "InitialVelocity", kVelocityDefault));
  initialPosition_.SetVector(ReadCoordinates(reader, "InitialPosition", kPositionDefault));
  positionDispersionRange_.SetVector(
      version >= 2 ? ReadCoordinates(reader, "PositionDispersionRange", kRangeDefault)
                   : kRangeDefault);
  VelocityDispersion = static_cast<float>(reader.ReadFloat("VelocityDispersion"));
  PositionDispersion = static_cast<float>(reader.ReadFloat("PositionDispersion"));
  // As stored, without the setter's checks (0 or less stores "none"); but a tiny positive
  // interval would emit without bound.
  particleInterval_ = static_cast<float>(reader.ReadFloat("ParticleInterval"));
  if (particleInterval_ > 0.0f && particleInterval_ < kShortestStoredInterval) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "ParticleInterval %g is shorter than %g s: a million particles a second would "
                  "exhaust memory and frame time (0 or less for none)",
                  static_cast<double>(particleInterval_),
                  static_cast<double>(kShortestStoredInterval));
    reader.Fail(text);
  }
  VelocityMode = ReadEnum<TGLSourcePFXVelocityMode>(reader, "VelocityMode", 2);
  DispersionMode =
      version >= 1 ? ReadEnum<TGLSourcePFXDispersionMode>(reader, "DispersionMode", 2) : sdmFast;
  Enabled = version >= 3 ? reader.ReadBoolean("Enabled") : true;
  RotationDispersion =
      version >= 4 ? static_cast<float>(reader.ReadFloat("RotationDispersion")) : 0.0f;
  DisabledIfOwnerInvisible = version >= 5 ? reader.ReadBoolean("DisabledIfOwnerInvisible") : false;
  PositionMode = version >= 6 ? ReadEnum<TGLSourcePFXPositionMode>(reader, "PositionMode", 2)
                              : spmAbsoluteOffset;
}

}  // namespace effects
