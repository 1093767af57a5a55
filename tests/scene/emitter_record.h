#pragma once
// An emitter's record as plain values: written out as a description's record, or read back
// from a loaded emitter, so that a test states a record once and holds every field of it.

#include <string>

#include "effects/source_pfx_effect.h"
#include "platform/types.h"

namespace scenetest {

// Initialised to what an emitter has when its record does not say.
struct TEmitterRecord {
  float EffectScale = 1.0f;
  platform::TVector InitialVelocity{0, 0, 0, 0};
  platform::TVector InitialPosition{0, 0, 0, 1};
  platform::TVector PositionDispersionRange{1, 1, 1, 0};
  float VelocityDispersion = 0.0f;
  float PositionDispersion = 0.0f;
  float ParticleInterval = 0.0f;
  int VelocityMode = 0;  // the enumerations as the description numbers them
  int DispersionMode = 0;
  bool Enabled = true;
  float RotationDispersion = 0.0f;
  bool DisabledIfOwnerInvisible = false;
  int PositionMode = 0;
};

// The record's fields but its manager's name, one "Name = value" line each; a mismatch
// between two of these shows which field differs.
std::string Text(const TEmitterRecord& record);
// What a loaded emitter holds.
TEmitterRecord RecordOf(const effects::TGLSourcePFXEffect& emitter);
// The current version's record of the emitter, with every point stored, for a description's
// Effects list.
std::string EmitterRecordText(const TEmitterRecord& record, const std::string& manager);

}  // namespace scenetest
