// Life colours: the setters' guards and flags, what a copy carries over, and the list's
// summaries.

#include <gtest/gtest.h>

#include "effects/life_colors.h"
#include "platform/assert.h"

namespace {

using effects::TPFXLifeColor;
using effects::TPFXLifeColors;

// Checks one life colour, then a list of them. The setters keep derived values in step: the life
// time with its reciprocal, the size scale and the angle with flags that say whether they have any
// effect. The list answers questions about its entries as a whole and is copied entry by entry.
TEST(LifeColor, KeepsALifeTimeThatHasAReciprocal) {
  const struct {
    float set;
    // Zero and negative times become 1e-6, which keeps the reciprocal finite. It is no lower
    // limit, though: 1e-7 is positive and is stored as given.
    float stored;
  } cases[] = {{3.0f, 3.0f}, {0.5f, 0.5f}, {1e-7f, 1e-7f}, {0.0f, 1e-6f}, {-2.0f, 1e-6f}};
  for (const auto& c : cases) {
    TPFXLifeColor color;
    color.SetLifeTime(c.set);
    EXPECT_EQ(color.LifeTime(), c.stored) << c.set;
    EXPECT_EQ(color.InvLifeTime(), 1.0f / c.stored) << c.set;
  }
}

TEST(LifeColor, FlagsScalingAndRotationOnlyWhenTheyChangeSomething) {
  TPFXLifeColor color;
  EXPECT_EQ(color.LifeTime(), 1.0f);
  EXPECT_EQ(color.SizeScale(), 1.0f);
  EXPECT_FALSE(color.ScaleActive());
  EXPECT_FALSE(color.RotateActive());
  color.SetSizeScale(2.0f);
  color.SetRotateAngle(0.5f);
  EXPECT_TRUE(color.ScaleActive());
  EXPECT_TRUE(color.RotateActive());
  color.SetSizeScale(1.0f);
  color.SetRotateAngle(0.0f);
  EXPECT_FALSE(color.ScaleActive());
  EXPECT_FALSE(color.RotateActive());
}

TEST(LifeColor, CopiesEverythingButTheSizeScale) {
  TPFXLifeColor source;
  source.ColorInner().SetColor(1.0f, 0.5f, 0.25f, 1.0f);
  source.ColorOuter().SetColor(0.0f, 0.0f, 1.0f, 0.5f);
  source.SetLifeTime(4.0f);
  source.SetRotateAngle(0.75f);
  source.SetSizeScale(3.0f);
  TPFXLifeColor copy;
  copy.Assign(source);
  EXPECT_EQ(copy.ColorInner().Color(), platform::TVector(1.0f, 0.5f, 0.25f, 1.0f));
  EXPECT_EQ(copy.ColorOuter().Color(), platform::TVector(0.0f, 0.0f, 1.0f, 0.5f));
  EXPECT_EQ(copy.LifeTime(), 4.0f);
  EXPECT_EQ(copy.InvLifeTime(), 0.25f);
  EXPECT_EQ(copy.RotateAngle(), 0.75f);
  EXPECT_TRUE(copy.RotateActive());
  // The source has 3, yet the copy keeps its own default of 1 and with it an inactive flag.
  EXPECT_EQ(copy.SizeScale(), 1.0f);
  EXPECT_FALSE(copy.ScaleActive());
}

TEST(LifeColor, DescribesItselfForListings) {
  TPFXLifeColor color;
  color.SetLifeTime(3.0f);
  color.ColorInner().SetColor(1.0f, 0.5f, 0.0f, 1.0f);
  EXPECT_EQ(color.DisplayName(),
            "LifeTime 3.000000 - Inner [1.00, 0.50, 0.00, 1.00] - Outer [0.00, 0.00, 0.00, 0.00]");
}

TEST(LifeColors, SummariseTheirEntries) {
  TPFXLifeColors colors;
  EXPECT_EQ(colors.LastLifeTime(), 1e30f);
  EXPECT_FALSE(colors.AnyRotation());
  colors.Add().SetLifeTime(1.0f);
  colors.Add().SetLifeTime(2.5f);
  // Life times are not added up, which would give 3.5.
  EXPECT_EQ(colors.LastLifeTime(), 2.5f);
  colors.Items(0).SetRotateAngle(0.1f);
  EXPECT_TRUE(colors.AnyRotation());

  TPFXLifeColors copy;
  // The entry already there must be replaced, leaving 2 entries and not 3.
  copy.Add();
  copy.Assign(colors);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.Items(0).LifeTime(), 1.0f);
  EXPECT_EQ(copy.Items(1).LifeTime(), 2.5f);
  EXPECT_TRUE(copy.AnyRotation());
  copy.Delete(0);
  EXPECT_EQ(copy.Count(), 1);
  // With one entry left only index 0 is valid; an index equal to the count fails the assertion.
  EXPECT_THROW(copy.Delete(1), platform::AssertionFailure);
}

}  // namespace
