// The particle emitter effect as stored: defaults, the interval setter, records of every
// version the reader accepts (older ones with defaults), refused newer ones, and the
// binding to its manager by name.

#include <string>

#include <gtest/gtest.h>

#include "effects/fire_fx.h"
#include "effects/point_light_pfx.h"
#include "effects/source_pfx_effect.h"
#include "record_text.h"

namespace {

using effects::TGLSourcePFXEffect;
using platform::TVector;

// The values are compared exactly, without a tolerance, since each default is a plain constant. A
// changed default also changes what older records load as, because a field that a record's version
// lacks falls back to it.
TEST(SourceEffect, StartsWithTheDocumentedDefaults) {
  const TGLSourcePFXEffect e;
  EXPECT_EQ(e.Manager, nullptr);
  EXPECT_EQ(e.EffectScale, 1.0f);
  EXPECT_EQ(e.InitialVelocity().AsVector(), TVector(0, 0, 0, 0));
  EXPECT_EQ(e.VelocityDispersion, 0.0f);
  // W tells points from directions: the position is a point with W = 1, while the velocity and the
  // dispersion range are directions with W = 0.
  EXPECT_EQ(e.InitialPosition().AsVector(), TVector(0, 0, 0, 1));
  EXPECT_EQ(e.PositionDispersion, 0.0f);
  EXPECT_EQ(e.PositionDispersionRange().AsVector(), TVector(1, 1, 1, 0));
  EXPECT_EQ(e.ParticleInterval(), 0.1f);
  EXPECT_EQ(e.VelocityMode, effects::svmAbsolute);
  EXPECT_EQ(e.PositionMode, effects::spmAbsoluteOffset);
  EXPECT_EQ(e.DispersionMode, effects::sdmFast);
  EXPECT_EQ(e.RotationDispersion, 0.0f);
  EXPECT_TRUE(e.Enabled);
  EXPECT_FALSE(e.DisabledIfOwnerInvisible);
  EXPECT_EQ(e.PendingTime(), 0.0);
  EXPECT_EQ(e.FriendlyName(), "PFX Source");
  EXPECT_EQ(e.FriendlyDescription(), "Simple Particles FX Source");
}

TEST(SourceEffect, KeepsANegativeIntervalAsZero) {
  const struct {
    float set, stored;
  } cases[] = {{0.25f, 0.25f}, {0.0f, 0.0f}, {-1.0f, 0.0f}, {0.1f, 0.1f}};
  TGLSourcePFXEffect e;
  for (const auto& c : cases) {
    e.SetParticleInterval(c.set);
    EXPECT_EQ(e.ParticleInterval(), c.stored) << c.set;
  }
}

// The fields each emitter version adds, in record order; version 6 is the newest.
std::string Record(int baseVersion, int version) {
  std::string r = "BaseVersion = " + std::to_string(baseVersion) + "\nManager = 'Lights'\n";
  if (baseVersion >= 1) r += "EffectScale = 2.0\n";
  r += "Version = " + std::to_string(version) + "\n";
  r += "InitialVelocity.Version = 0\nInitialVelocity.Stored = True\nInitialVelocity.X = 1.0\n"
       "InitialVelocity.Y = 0.0\nInitialVelocity.Z = 0.0\nInitialVelocity.W = 0.0\n";
  // With Stored = False no components follow, and the reader must supply the default point (0, 0,
  // 0, 1).
  r += "InitialPosition.Version = 0\nInitialPosition.Stored = False\n";
  if (version >= 2) {
    r += "PositionDispersionRange.Version = 0\nPositionDispersionRange.Stored = True\n"
         "PositionDispersionRange.X = 2.0\nPositionDispersionRange.Y = 2.0\n"
         "PositionDispersionRange.Z = 2.0\nPositionDispersionRange.W = 0.0\n";
  }
  // The interval is negative on purpose: the setter would turn it into 0, so reading back -0.5
  // shows that loading bypasses the setter.
  r += "VelocityDispersion = 0.5\nPositionDispersion = 3.0\nParticleInterval = -0.5\n"
       "VelocityMode = 1\n";
  if (version >= 1) r += "DispersionMode = 1\n";
  if (version >= 3) r += "Enabled = False\n";
  if (version >= 4) r += "RotationDispersion = 0.25\n";
  if (version >= 5) r += "DisabledIfOwnerInvisible = True\n";
  if (version >= 6) r += "PositionMode = 1\n";
  return r;
}

// Base version and version vary independently, giving 2 x 7 = 14 records. The loops follow the
// class's own constants, so raising either one also requires Record to write the new fields.
TEST(SourceEffect, ReadsEveryVersionWithDefaultsForWhatItLacks) {
  for (int base = 0; base <= TGLSourcePFXEffect::kBaseVersion; ++base) {
    for (int version = 0; version <= TGLSourcePFXEffect::kVersion; ++version) {
      SCOPED_TRACE("base version " + std::to_string(base) + ", version " + std::to_string(version));
      // Filled with non-defaults first, so a value the record lacks must be reset.
      TGLSourcePFXEffect e;
      effectstest::ReadRecord(e, Record(1, 6));
      effectstest::ReadRecord(e, Record(base, version));
      EXPECT_EQ(e.PendingManagerName(), "Lights");
      EXPECT_EQ(e.EffectScale, base >= 1 ? 2.0f : 1.0f);
      EXPECT_EQ(e.InitialVelocity().AsVector(), TVector(1, 0, 0, 0));
      EXPECT_EQ(e.InitialPosition().AsVector(), TVector(0, 0, 0, 1));
      EXPECT_EQ(e.PositionDispersionRange().AsVector(),
                version >= 2 ? TVector(2, 2, 2, 0) : TVector(1, 1, 1, 0));
      EXPECT_EQ(e.VelocityDispersion, 0.5f);
      EXPECT_EQ(e.PositionDispersion, 3.0f);
      EXPECT_EQ(e.ParticleInterval(), -0.5f);  // as stored, without the setter's guard
      EXPECT_EQ(e.VelocityMode, effects::svmRelative);
      EXPECT_EQ(e.DispersionMode, version >= 1 ? effects::sdmIsotropic : effects::sdmFast);
      EXPECT_EQ(e.Enabled, version < 3);
      EXPECT_EQ(e.RotationDispersion, version >= 4 ? 0.25f : 0.0f);
      EXPECT_EQ(e.DisabledIfOwnerInvisible, version >= 5);
      EXPECT_EQ(e.PositionMode, version >= 6 ? effects::spmRelative : effects::spmAbsoluteOffset);
    }
  }
}

// An old record is read, written, read into a second effect and written again; equal texts show
// that nothing written is lost on reading.
TEST(SourceEffect, WritesTheNewestVersion) {
  TGLSourcePFXEffect original;
  effectstest::ReadRecord(original, Record(0, 3));
  TGLSourcePFXEffect copy;
  const std::string written = effectstest::WriteRecord(original);
  effectstest::ReadRecord(copy, written);
  // rfind with position 0 matches only at the start of the text. The manager is empty because
  // Loaded was never called: the name 'Lights' was still pending, and only a bound manager's name
  // is written. EffectScale is the default 1.0, as base version 0 has no such field.
  EXPECT_EQ(written.rfind("BaseVersion = 1\nManager = ''\nEffectScale = 1.0\nVersion = 6\n", 0), 0u)
      << written;
  EXPECT_EQ(effectstest::WriteRecord(copy), written);
}

// The whole message is compared, and ReadError gives "" for a record that reads, so a wrongly
// accepted record fails here too.
TEST(SourceEffect, RefusesNewerAndBrokenRecords) {
  const struct {
    std::string record;
    const char* error;
  } cases[] = {
      {Record(2, 6), "base version 2 is newer than this program reads (1)"},
      {Record(1, 7), "version 7 is newer than this program reads (6)"},
      {Record(1, -1), "version -1 is not valid"},
      {[] {
         std::string r = Record(1, 6);
         // The count must equal the length of the text searched for, here 16 characters; otherwise
         // the replacement eats into the next line or leaves a tail behind. If Record stops
         // writing this text, find returns npos and replace throws.
         r.replace(r.find("VelocityMode = 1"), 16, "VelocityMode = 2");
         return r;
       }(),
       "VelocityMode 2 is not one of 0 to 1"},
      {[] {
         std::string r = Record(1, 6);
         r.replace(r.find("PositionMode = 1"), 16, "PositionMode = -1");
         return r;
       }(),
       "PositionMode -1 is not one of 0 to 1"},
      // Would emit about 1e30 particles in one tick.
      {[] {
         std::string r = Record(1, 6);
         // Only a positive interval can be too short: the -0.5 that Record writes is accepted,
         // since 0 or less means no particles.
         r.replace(r.find("ParticleInterval = -0.5"), 23, "ParticleInterval = 1e-30");
         return r;
       }(),
       "ParticleInterval 1e-30 is shorter than 1e-06 s: a million particles a second would "
       "exhaust memory and frame time (0 or less for none)"},
  };
  for (const auto& c : cases) {
    TGLSourcePFXEffect e;
    EXPECT_EQ(effectstest::ReadError(e, c.record), c.error);
  }
}

// Binding takes two steps: reading only keeps the name, and Loaded then looks for a manager that
// matches in both name and kind. The managers are declared before the effect, so they outlive it.
TEST(SourceEffect, BindsAParticleManagerOfItsNameOnceLoaded) {
  effects::TGLFireFXManager fire;  // the wrong kind of manager, registered first
  fire.SetName("Lights");
  effects::TGLPointLightPFXManager lights;
  lights.SetName("Lights");
  TGLSourcePFXEffect e;
  effectstest::ReadRecord(e, Record(1, 6));
  EXPECT_EQ(e.Manager, nullptr);
  e.Loaded();
  EXPECT_EQ(e.Manager, &lights);
  EXPECT_EQ(e.PendingManagerName(), "");

  // Reading drops the old binding; an unknown name leaves the effect unbound.
  std::string record = Record(1, 6);
  record.replace(record.find("'Lights'"), 8, "'Nobody'");
  effectstest::ReadRecord(e, record);
  e.Loaded();
  EXPECT_EQ(e.Manager, nullptr);
  // The pending name is cleared even when no manager matched it.
  EXPECT_EQ(e.PendingManagerName(), "");
}

}  // namespace
