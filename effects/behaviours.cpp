#include "effects/behaviours.h"

#include <string>
#include <typeinfo>

#include "effects/record_fields.h"

namespace effects {
namespace {

const platform::TVector kZero(0.0f);

std::string Label(std::string_view name, std::string_view part) {
  return std::string(name) + "." + std::string(part);
}

// Every behaviour record opens with the base behaviour's version, which has only ever been 0,
// then the behaviour's own version, which no reader has needed to look at.
void WriteBehaviourVersions(platform::TWriter& writer) {
  writer.WriteInteger("BaseVersion", 0);
  writer.WriteInteger("Version", 0);
}

void ReadBehaviourVersions(platform::TReader& reader) {
  CheckVersion(reader, "base version", reader.ReadInteger("BaseVersion"), 0);
  reader.ReadInteger("Version");
}

}  // namespace

void TGLDamping::Assign(const TGLDamping& source) {
  *this = source;
}

void TGLDamping::WriteToFiler(platform::TWriter& writer, std::string_view name) const {
  writer.WriteInteger(Label(name, "Version"), 0);
  const bool stored = Constant != 0.0f || Linear != 0.0f || Quadratic != 0.0f;
  writer.WriteBoolean(Label(name, "Stored"), stored);
  if (!stored) return;
  writer.WriteFloat(Label(name, "Constant"), Constant);
  writer.WriteFloat(Label(name, "Linear"), Linear);
  writer.WriteFloat(Label(name, "Quadratic"), Quadratic);
}

void TGLDamping::ReadFromFiler(platform::TReader& reader, std::string_view name) {
  CheckVersion(reader, Label(name, "Version"), reader.ReadInteger(Label(name, "Version")), 0);
  if (!reader.ReadBoolean(Label(name, "Stored"))) {
    *this = TGLDamping();
    return;
  }
  Constant = static_cast<float>(reader.ReadFloat(Label(name, "Constant")));
  Linear = static_cast<float>(reader.ReadFloat(Label(name, "Linear")));
  Quadratic = static_cast<float>(reader.ReadFloat(Label(name, "Quadratic")));
}

void TGLBInertia::Assign(const platform::TXCollectionItem& source) {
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

}  // namespace effects
