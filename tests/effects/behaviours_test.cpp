// The inertia and acceleration behaviours as stored and copied: defaults, records in every
// shape the reader accepts or refuses, the one-inertia rule and class-exact copies.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "effects/behaviours.h"
#include "platform/sprite.h"
#include "record_text.h"

namespace {

using effects::TGLBAcceleration;
using effects::TGLBInertia;
using effects::TGLDamping;
using effectstest::ReadError;
using effectstest::ReadRecord;
using effectstest::WriteRecord;
using platform::TVector;

// Pins the values a new behaviour starts with. The record tests below lean on them, since a vector
// or damping equal to its default is stored as a flag alone.
TEST(Inertia, StartsStillWithDampingOnAndNoTerms) {
  const TGLBInertia inertia;
  EXPECT_EQ(inertia.Mass, 1.0f);
  EXPECT_EQ(inertia.TranslationSpeed().AsVector(), TVector(0.0f));
  EXPECT_EQ(inertia.TurnSpeed, 0.0f);
  EXPECT_EQ(inertia.RollSpeed, 0.0f);
  EXPECT_EQ(inertia.PitchSpeed, 0.0f);
  EXPECT_TRUE(inertia.DampingEnabled);
  EXPECT_EQ(inertia.TranslationDamping(), TGLDamping());
  // Spells the three terms out, so the comparison would notice if the default damping itself
  // stopped being zero.
  EXPECT_EQ(inertia.RotationDamping(), (TGLDamping{0.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(inertia.UniqueItem());
  EXPECT_EQ(inertia.FriendlyName(), "Simple Inertia");
  EXPECT_EQ(inertia.FriendlyDescription(), "A simple translation and rotation inertia");

  const TGLBAcceleration acceleration;
  EXPECT_EQ(acceleration.Acceleration().AsVector(), TVector(0.0f));
  EXPECT_FALSE(acceleration.UniqueItem());
  EXPECT_EQ(acceleration.FriendlyName(), "Simple Acceleration");
  EXPECT_EQ(acceleration.FriendlyDescription(), "A simple and constant acceleration");
}

// The saving applies to the nested values: the translation speed and the two dampings write their
// components only after Stored = True. Plain numbers such as Mass and RollSpeed are written even
// at their defaults.
TEST(Inertia, WritesValuesOnlyWhereTheyDifferFromTheDefault) {
  TGLBInertia inertia;
  inertia.TurnSpeed = 20.0f;
  EXPECT_EQ(WriteRecord(inertia),
            "BaseVersion = 0\nVersion = 0\nMass = 1.0\nTranslationSpeed.Version = 0\n"
            "TranslationSpeed.Stored = False\nTurnSpeed = 20.0\nRollSpeed = 0.0\n"
            "PitchSpeed = 0.0\nDampingEnabled = True\nTranslationDamping.Version = 0\n"
            "TranslationDamping.Stored = False\nRotationDamping.Version = 0\n"
            "RotationDamping.Stored = False\n");
  // One changed component is enough to store the whole value: X = 1 also brings Y, Z and W, and
  // Quadratic = 0.5 also brings the two zero terms.
  inertia.TranslationSpeed().SetVector(1.0f, 0.0f, 0.0f);
  inertia.RotationDamping().Quadratic = 0.5f;
  EXPECT_EQ(WriteRecord(inertia),
            "BaseVersion = 0\nVersion = 0\nMass = 1.0\nTranslationSpeed.Version = 0\n"
            "TranslationSpeed.Stored = True\nTranslationSpeed.X = 1.0\nTranslationSpeed.Y = 0.0\n"
            "TranslationSpeed.Z = 0.0\nTranslationSpeed.W = 0.0\nTurnSpeed = 20.0\n"
            "RollSpeed = 0.0\nPitchSpeed = 0.0\nDampingEnabled = True\n"
            "TranslationDamping.Version = 0\nTranslationDamping.Stored = False\n"
            "RotationDamping.Version = 0\nRotationDamping.Stored = True\n"
            "RotationDamping.Constant = 0.0\nRotationDamping.Linear = 0.0\n"
            "RotationDamping.Quadratic = 0.5\n");
}

// Every field is moved off its default first, so one that the writer or the reader skipped would
// come back as the default and fail its check.
TEST(Inertia, ReadsItsOwnRecordBack) {
  TGLBInertia original;
  original.Mass = 2.5f;
  original.TranslationSpeed().SetVector(0.25f, -1.0f, 3.0f, 1.0f);
  original.TurnSpeed = -40.0f;
  original.RollSpeed = 10.0f;
  original.PitchSpeed = 14.0f;
  original.DampingEnabled = false;
  original.TranslationDamping() = TGLDamping{1.0f, 2.0f, 3.0f};
  original.RotationDamping() = TGLDamping{0.0f, 0.5f, 0.0f};
  TGLBInertia copy;
  ReadRecord(copy, WriteRecord(original));
  EXPECT_EQ(copy.Mass, 2.5f);
  EXPECT_EQ(copy.TranslationSpeed().AsVector(), TVector(0.25f, -1.0f, 3.0f, 1.0f));
  EXPECT_EQ(copy.TurnSpeed, -40.0f);
  EXPECT_EQ(copy.RollSpeed, 10.0f);
  EXPECT_EQ(copy.PitchSpeed, 14.0f);
  EXPECT_FALSE(copy.DampingEnabled);
  EXPECT_EQ(copy.TranslationDamping(), (TGLDamping{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(copy.RotationDamping(), (TGLDamping{0.0f, 0.5f, 0.0f}));
}

TEST(Inertia, ReadsAbsentValuesAsTheirDefaults) {
  // Values without their flag mean "the default", even over what the item held before.
  TGLBInertia inertia;
  inertia.TranslationSpeed().SetVector(5.0f, 5.0f, 5.0f);
  inertia.RotationDamping() = TGLDamping{1.0f, 1.0f, 1.0f};
  // The default record carries Stored = False for both values set above, so reading it has to
  // reset them, not just leave them alone.
  ReadRecord(inertia, WriteRecord(TGLBInertia()));
  EXPECT_EQ(inertia.TranslationSpeed().AsVector(), TVector(0.0f));
  EXPECT_EQ(inertia.RotationDamping(), TGLDamping());
}

TEST(Inertia, IgnoresItsOwnVersionButRefusesAnotherBaseVersion) {
  TGLBInertia inertia;
  std::string record = WriteRecord(TGLBInertia());
  std::string ownVersion = record;
  // The leading newline matters: it makes the search pass over "BaseVersion = 0" and the nested
  // "TranslationSpeed.Version = 0" and find the behaviour's own line. The 12 characters replaced
  // include that newline.
  ownVersion.replace(ownVersion.find("\nVersion = 0"), 12, "\nVersion = 3");
  EXPECT_EQ(ReadError(inertia, ownVersion), "");
  // "BaseVersion = 0" is the first 15 characters of the record. The replacement has the same
  // length, so the second replace below can use the same range.
  record.replace(0, 15, "BaseVersion = 1");
  EXPECT_EQ(ReadError(inertia, record), "base version 1 is newer than this program reads (0)");
  record.replace(0, 15, "BaseVersion = -1");
  EXPECT_EQ(ReadError(inertia, record), "base version -1 is not valid");
}

// What a record can be read with, it can be written back with: a number that would be
// infinite in single precision is refused on reading, the largest finite one goes through.
TEST(Inertia, RefusesNumbersPastSinglePrecisionAndKeepsTheLargestFinite) {
  const std::string record = WriteRecord(TGLBInertia());
  // Returns a copy of the default record with one field's line rewritten, from the field's name up
  // to the line end, so the cases don't affect each other. The field must be in the record: if it
  // isn't found, replace throws std::out_of_range.
  const auto with = [&](const std::string& field, const std::string& value) {
    std::string changed = record;
    const std::size_t at = changed.find(field + " = ");
    changed.replace(at, changed.find('\n', at) - at, field + " = " + value);
    return changed;
  };
  // The limit holds for the magnitude, so negative numbers are tried too. -3.4028234e38 is the
  // tightest accepted case: it rounds to the lowest finite float, not to infinity.
  const struct {
    const char* field;
    const char* value;
    const char* error;
  } cases[] = {
      {"Mass", "1e39", "the number 1e+39 is too large for single precision (3.40282e+38 at most)"},
      {"TurnSpeed", "-3.5e38",
       "the number -3.5e+38 is too large for single precision (3.40282e+38 at most)"},
      {"Mass", "3.4e38", ""},
      {"PitchSpeed", "-3.4028234e38", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value);
    TGLBInertia inertia;
    const std::string text = with(c.field, c.value);
    EXPECT_EQ(ReadError(inertia, text), c.error);
    // A case that expects an error ends here. An accepted number must also survive being written,
    // read into a fresh item and written again, with the same text both times.
    if (*c.error != '\0') continue;
    TGLBInertia again;
    ReadRecord(again, WriteRecord(inertia));
    EXPECT_EQ(WriteRecord(again), WriteRecord(inertia));
  }
}

// The vector is set with three arguments, and W still appears in the record as 0.0 and comes back
// as 0.
TEST(Acceleration, ReadsItsOwnRecordBack) {
  TGLBAcceleration original;
  original.Acceleration().SetVector(-1.5f, 0.0f, 2.0f);
  EXPECT_EQ(WriteRecord(original),
            "BaseVersion = 0\nVersion = 0\nAcceleration.Version = 0\n"
            "Acceleration.Stored = True\nAcceleration.X = -1.5\nAcceleration.Y = 0.0\n"
            "Acceleration.Z = 2.0\nAcceleration.W = 0.0\n");
  TGLBAcceleration copy;
  ReadRecord(copy, WriteRecord(original));
  EXPECT_EQ(copy.Acceleration().AsVector(), TVector(-1.5f, 0.0f, 2.0f, 0.0f));
}

// The nested vector has a version of its own, and unlike the behaviour's own Version it is
// checked. It is refused even with Stored = False, when no components follow.
TEST(Acceleration, RefusesANewerCoordinatesVersion) {
  TGLBAcceleration acceleration;
  EXPECT_EQ(ReadError(acceleration,
                      "BaseVersion = 0\nVersion = 0\nAcceleration.Version = 1\n"
                      "Acceleration.Stored = False"),
            "Acceleration.Version 1 is newer than this program reads (0)");
}

// The rule follows UniqueItem, which is true for an inertia and false for an acceleration.
TEST(Behaviours, HoldAtMostOneInertiaButAnyNumberOfAccelerations) {
  platform::TGLSprite owner;
  owner.Behaviours().Add(std::make_unique<TGLBInertia>());
  owner.Behaviours().Add(std::make_unique<TGLBAcceleration>());
  owner.Behaviours().Add(std::make_unique<TGLBAcceleration>());
  // Add must throw to pass; if it returns, the next line records the failure. Another kind of
  // exception would escape this catch and fail the test as well.
  try {
    owner.Behaviours().Add(std::make_unique<TGLBInertia>());
    ADD_FAILURE() << "a second inertia was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Addition of TGLBInertia to TGLBehaviours rejected.");
  }
  // One inertia and two accelerations remain: the refused item was not left in the list, and the
  // earlier ones were not removed.
  EXPECT_EQ(owner.Behaviours().Count(), 3);
}

// Assign copies the class's own values only between items of the same class, while the name is
// copied in either case.
TEST(Behaviours, CopyOnlyFromTheirOwnClass) {
  TGLBInertia source;
  source.Name = "spin";
  source.Mass = 3.0f;
  source.TurnSpeed = 30.0f;
  source.TranslationSpeed().SetVector(1.0f, 2.0f, 3.0f);
  source.DampingEnabled = false;
  source.RotationDamping().Constant = 0.5f;
  TGLBInertia copy;
  copy.Assign(source);
  // Comparing the records covers all the stored values at once. The name is not part of that text,
  // so it gets its own check.
  EXPECT_EQ(WriteRecord(copy), WriteRecord(source));
  EXPECT_EQ(copy.Name, "spin");

  TGLBAcceleration acceleration;
  acceleration.Name = "push";
  acceleration.Acceleration().SetVector(1.0f, 0.0f, 0.0f);
  TGLBInertia untouched;
  untouched.Assign(acceleration);
  // The inertia took nothing but the name from the acceleration: its record still equals that of a
  // new item, and no exception was thrown.
  EXPECT_EQ(WriteRecord(untouched), WriteRecord(TGLBInertia()));
  EXPECT_EQ(untouched.Name, "push");

  TGLBAcceleration pushed;
  pushed.Assign(acceleration);
  EXPECT_EQ(pushed.Acceleration().AsVector(), TVector(1.0f, 0.0f, 0.0f, 0.0f));
  // The same mismatch the other way round: the source has a translation speed of (1, 2, 3), yet
  // the acceleration stays zero and only the name arrives.
  TGLBAcceleration notPushed;
  notPushed.Assign(source);
  EXPECT_EQ(notPushed.Acceleration().AsVector(), TVector(0.0f));
  EXPECT_EQ(notPushed.Name, "spin");
}

}  // namespace
