#include "effects/source_pfx_effect.h"

#include "effects/manager_registry.h"
#include "effects/particle_fx_manager.h"
#include "effects/record_fields.h"

namespace effects {
namespace {

const platform::TVector kVelocityDefault(0.0f);
const platform::TVector kPositionDefault(0.0f, 0.0f, 0.0f, 1.0f);
const platform::TVector kRangeDefault(1.0f, 1.0f, 1.0f, 0.0f);

// Enumerations are stored as their ordinal; one outside the enumeration is bad data.
template <class E>
E ReadEnum(platform::TReader& reader, std::string_view label, int count) {
  const int value = reader.ReadInteger(label);
  if (value < 0 || value >= count) {
    reader.Fail(std::string(label) + " " + std::to_string(value) + " is not one of 0 to " +
                std::to_string(count - 1));
  }
  return static_cast<E>(value);
}

}  // namespace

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
  EffectScale = version >= 1 ? static_cast<float>(reader.ReadFloat("EffectScale")) : 1.0f;
}

void TGLSourcePFXEffect::SetParticleInterval(float seconds) {
  if (seconds == particleInterval_) return;
  particleInterval_ = seconds < 0.0f ? 0.0f : seconds;
  if (pendingTime_ > particleInterval_) pendingTime_ = particleInterval_;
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
  writer.WriteInteger("PositionMode", PositionMode);
}

void TGLSourcePFXEffect::ReadFromFiler(platform::TReader& reader) {
  ReadBase(reader);
  const int version = reader.ReadInteger("Version");
  CheckVersion(reader, "version", version, kVersion);
  initialVelocity_.SetVector(ReadCoordinates(reader, "InitialVelocity", kVelocityDefault));
  initialPosition_.SetVector(ReadCoordinates(reader, "InitialPosition", kPositionDefault));
  positionDispersionRange_.SetVector(
      version >= 2 ? ReadCoordinates(reader, "PositionDispersionRange", kRangeDefault)
                   : kRangeDefault);
  VelocityDispersion = static_cast<float>(reader.ReadFloat("VelocityDispersion"));
  PositionDispersion = static_cast<float>(reader.ReadFloat("PositionDispersion"));
  // As stored, without the setter's checks.
  particleInterval_ = static_cast<float>(reader.ReadFloat("ParticleInterval"));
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
