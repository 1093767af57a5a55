// Records written by the program read back into the same settings, and the numbers and
// strings it writes read back as the same values.

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "effects/behaviours.h"
#include "effects/fire_fx.h"
#include "effects/source_pfx_effect.h"
#include "load_fixture.h"
#include "platform/assert.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "scene/record_writer.h"

namespace {

using scenetest::LoadFixture;

// Whole numbers must keep a ".0", so 100 is written as "100.0"; with an exponent no point is
// required, as in "1e+20".
TEST(FormatFloat, WritesTheShortestTextThatReadsAsAReal) {
  const struct {
    // Held as a double, so 0.1f arrives as roughly 0.100000001490116 and must still come out as
    // "0.1". One third computed in double matches no float exactly, and therefore needs its
    // sixteen digits.
    double value;
    const char* text;
  } cases[] = {
      {1.0, "1.0"},
      {-40.0, "-40.0"},
      {0.0, "0.0"},
      {100.0, "100.0"},
      {0.1f, "0.1"},
      {0.86f, "0.86"},
      {-8.74e-8f, "-8.74e-08"},
      {1e20f, "1e+20"},
      {2.5, "2.5"},
      {1.0 / 3.0, "0.3333333333333333"},
  };
  for (const auto& c : cases) EXPECT_EQ(scene::FormatFloat(c.value), c.text) << c.text;
}

TEST(FormatFloat, RefusesValuesNoRecordCanHold) {
  EXPECT_THROW(scene::FormatFloat(std::numeric_limits<double>::infinity()),
               platform::AssertionFailure);
  // NaN is tested apart from infinity because it compares false with everything, so a plain range
  // comparison could reject one and miss the other.
  EXPECT_THROW(scene::FormatFloat(std::nan("")), platform::AssertionFailure);
}

TEST(QuoteString, DoublesQuotes) {
  EXPECT_EQ(scene::QuoteString("GLFireFXManager1"), "'GLFireFXManager1'");
  // The quote inside the text is doubled and the outer pair added, so four characters become
  // seven.
  EXPECT_EQ(scene::QuoteString("it's"), "'it''s'");
  EXPECT_EQ(scene::QuoteString(""), "''");
}

class RecordRoundTrip : public LoadFixture {
 protected:
  // Writes the sprite's lists, loads them into a fresh description and answers the copy.
  platform::TGLSprite& ThroughText(const platform::TGLSprite& original) {
    // The indent of 4 matches the depth of a property of Copy, which is nested in World1. The
    // closing lines are appended directly, so the written lists have to end with a line break.
    const std::string text = "object World1: TGLWorld\n  object Copy: TGLSprite\n" +
                             scene::WriteItemList("Behaviours", original.Behaviours(), 4) +
                             scene::WriteItemList("Effects", original.Effects(), 4) +
                             "  end\nend\n";
    Load(text);
    return Get<platform::TGLSprite>("Copy");
  }
};

TEST_F(RecordRoundTrip, KeepsEverySettingOfEveryItemClass) {
  platform::TGLSprite original;
  auto inertia = std::make_unique<effects::TGLBInertia>();
  inertia->Mass = 0.1f;
  // One third and 1e-7 have no exact binary form, so they come back unchanged only if enough
  // digits are written. The fourth component is set too, to show that it is not dropped.
  inertia->TranslationSpeed().SetVector(1.0f / 3.0f, -2.0f, 1e-7f, 0.5f);
  inertia->TurnSpeed = -40.0f;
  inertia->RollSpeed = 12.25f;
  inertia->PitchSpeed = 1e30f;
  inertia->DampingEnabled = false;
  inertia->TranslationDamping().Linear = 0.3f;
  inertia->RotationDamping() = effects::TGLDamping{0.5f, 0.0f, 2.0f};
  // The list takes ownership and leaves the local pointer empty, so all settings must be made
  // before this call.
  original.Behaviours().Add(std::move(inertia));
  auto acceleration = std::make_unique<effects::TGLBAcceleration>();
  acceleration->Acceleration().SetVector(0.0f, -9.81f, 0.0f);
  original.Behaviours().Add(std::move(acceleration));
  auto emitter = std::make_unique<effects::TGLSourcePFXEffect>();
  emitter->EffectScale = 0.75f;
  emitter->InitialVelocity().SetVector(0.0f, 1.0f, 0.0f);
  emitter->InitialPosition().SetPoint(1.0f, 2.0f, 3.0f);
  emitter->PositionDispersionRange().SetVector(1.0f, 0.0f, 1.0f);
  emitter->VelocityDispersion = 0.2f;
  emitter->PositionDispersion = 4.0f;
  emitter->SetParticleInterval(0.05f);
  emitter->VelocityMode = effects::svmRelative;
  emitter->PositionMode = effects::spmRelative;
  emitter->DispersionMode = effects::sdmIsotropic;
  emitter->RotationDispersion = 0.125f;
  emitter->Enabled = false;
  emitter->DisabledIfOwnerInvisible = true;
  original.Effects().Add(std::move(emitter));
  // Added with nothing changed, so an item holding only its defaults also makes the trip.
  original.Effects().Add(std::make_unique<effects::TGLBFireFX>());

  platform::TGLSprite& copy = ThroughText(original);

  // These stop the test on a wrong count, since the code below indexes the lists.
  ASSERT_EQ(copy.Behaviours().Count(), 2);
  ASSERT_EQ(copy.Effects().Count(), 2);
  // Comparing the written text covers whatever the writer emits, but a setting it left out would
  // be missing from both sides. The direct checks further down read some values from the copy
  // itself.
  EXPECT_EQ(scene::WriteItemList("Behaviours", copy.Behaviours(), 0),
            scene::WriteItemList("Behaviours", original.Behaviours(), 0));
  EXPECT_EQ(scene::WriteItemList("Effects", copy.Effects(), 0),
            scene::WriteItemList("Effects", original.Effects(), 0));
  // Index 0 relies on the order in which the items were added. A different class at that place
  // gives null, which the next line catches before the pointer is used.
  const auto* inertiaCopy = dynamic_cast<effects::TGLBInertia*>(copy.Behaviours()[0]);
  ASSERT_NE(inertiaCopy, nullptr);
  EXPECT_EQ(inertiaCopy->TranslationSpeed().AsVector(),
            platform::TVector(1.0f / 3.0f, -2.0f, 1e-7f, 0.5f));
  EXPECT_EQ(inertiaCopy->PitchSpeed, 1e30f);
  EXPECT_EQ(inertiaCopy->RotationDamping(), (effects::TGLDamping{0.5f, 0.0f, 2.0f}));
  const auto* emitterCopy = dynamic_cast<effects::TGLSourcePFXEffect*>(copy.Effects()[0]);
  ASSERT_NE(emitterCopy, nullptr);
  // SetVector was given three numbers, so the fourth component is expected to be 0.
  EXPECT_EQ(emitterCopy->PositionDispersionRange().AsVector(), platform::TVector(1, 0, 1, 0));
  EXPECT_EQ(emitterCopy->DispersionMode, effects::sdmIsotropic);
}

TEST_F(RecordRoundTrip, WritesTheNewestVersions) {
  platform::TGLSprite original;
  original.Effects().Add(std::make_unique<effects::TGLSourcePFXEffect>());
  const std::string text = scene::WriteItemList("Effects", original.Effects(), 0);
  EXPECT_NE(text.find("    BaseVersion = 1\n"), std::string::npos) << text;
  // The four spaces keep this from matching inside the BaseVersion line, and the line break keeps
  // 6 from matching a longer number such as 60.
  EXPECT_NE(text.find("    Version = 6\n"), std::string::npos) << text;
}

}  // namespace
