/*
 * Checks the font layer from names down to outlines: character codes to Unicode, face names to
 * embedded resources, and glyphs loaded from the title face. The TitleFace fixture opens that face
 * anew for each test, and its Load helper returns a glyph with metrics and contours. Glyph sizes
 * are checked by ranges and by comparison with one another rather than by exact figures.
 */
#include "text/font_face.h"

#include <gtest/gtest.h>

#include "text/font_table.h"

namespace texttest {
namespace {

TEST(Windows1252, MapsTheCodePageOntoUnicode) {
  // 0x80, 0x92 and 0x9F are codes where Windows-1252 departs from Latin-1; the others, the
  // unassigned 0x81 among them, must come back as their own number.
  const std::pair<unsigned char, char32_t> cases[] = {
      {'A', U'A'},       {13, 13},     {0x80, U'\u20AC'}, {0x92, U'\u2019'},
      {0x9F, U'\u0178'}, {0x81, 0x81}, {0xE9, U'\u00E9'}, {0xFF, U'\u00FF'}};
  for (auto [code, unicode] : cases) {
    EXPECT_EQ(text::Windows1252ToUnicode(code), unicode) << int(code);
  }
}

TEST(FontTable, SceneNamesFindTheirEmbeddedStandIns) {
  EXPECT_EQ(text::FontResourceFor("Impact"), "font-title");
  EXPECT_EQ(text::FontResourceFor("TIMES NEW ROMAN"), "font-serif");
  EXPECT_EQ(text::FontResourceFor("arial"), "font-sans");
}

class TitleFace : public ::testing::Test {
 protected:
  TitleFace() {
    std::string why;
    face = text::TOutlineFontFace::Open(text::FontResourceFor("Impact"), why);
    EXPECT_NE(face, nullptr) << why;
  }
  text::TOutlineGlyph Load(unsigned char code, text::TFontStyles styles = 0) {
    text::TOutlineGlyph glyph;
    std::string why;
    // EXPECT, since the ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(face->LoadGlyph(code, styles, 0.001, glyph, why)) << why;
    return glyph;
  }
  std::unique_ptr<text::TOutlineFontFace> face;
};

TEST_F(TitleFace, GlyphsAreMeasuredInEmUnitsFromTheirBaselineOrigin) {
  const text::TOutlineGlyph v = Load('V');
  // A capital: ink from the baseline up to most of the em, narrower than it advances.
  EXPECT_GT(v.Metrics.gmfptGlyphOrigin.y, 0.6f);
  EXPECT_LT(v.Metrics.gmfptGlyphOrigin.y, 0.8f);
  // The origin's y is the top of the ink, so a box height nearly equal to it puts the bottom of
  // the ink on the baseline.
  EXPECT_NEAR(v.Metrics.gmfBlackBoxY, v.Metrics.gmfptGlyphOrigin.y, 0.01f);
  EXPECT_GT(v.Metrics.gmfCellIncX, v.Metrics.gmfBlackBoxX);
  EXPECT_EQ(v.Metrics.gmfCellIncY, 0.0f);
  // Every contour point lies in the ink box.
  for (const auto& contour : v.Contours) {
    for (const glm::dvec2& p : contour) {
      EXPECT_GE(p.x, v.Metrics.gmfptGlyphOrigin.x - 1e-6);
      EXPECT_LE(p.x, v.Metrics.gmfptGlyphOrigin.x + v.Metrics.gmfBlackBoxX + 1e-6);
      EXPECT_LE(p.y, v.Metrics.gmfptGlyphOrigin.y + 1e-6);
    }
  }
  // 'p' reaches below the baseline.
  const text::TOutlineGlyph p = Load('p');
  // Top minus height is the bottom edge: a top of 0.5 and a height of 0.7 would give -0.2, which
  // passes.
  EXPECT_LT(p.Metrics.gmfptGlyphOrigin.y - p.Metrics.gmfBlackBoxY, -0.1f);
}

TEST_F(TitleFace, SpaceHasAnAdvanceButNoInk) {
  const text::TOutlineGlyph space = Load(' ');
  EXPECT_TRUE(space.Contours.empty());
  EXPECT_GT(space.Metrics.gmfCellIncX, 0.1f);
  EXPECT_EQ(space.Metrics.gmfBlackBoxX, 0.0f);
}

TEST_F(TitleFace, BoldAndItalicAreMadeFromTheRegularOutline) {
  const text::TOutlineGlyph regular = Load('l');
  const text::TOutlineGlyph bold = Load('l', text::fsBold);
  const text::TOutlineGlyph italic = Load('l', text::fsItalic);
  EXPECT_GT(bold.Metrics.gmfBlackBoxX, regular.Metrics.gmfBlackBoxX);
  // The advance must grow along with the ink, or thickened letters would crowd their neighbours.
  EXPECT_GT(bold.Metrics.gmfCellIncX, regular.Metrics.gmfCellIncX);
  // Slanted: as tall, wider, the same advance.
  EXPECT_NEAR(italic.Metrics.gmfBlackBoxY, regular.Metrics.gmfBlackBoxY, 1e-4);
  // A slant shifts points sideways in proportion to their height, so a tall, thin 'l' shows the
  // widening clearly.
  EXPECT_GT(italic.Metrics.gmfBlackBoxX, regular.Metrics.gmfBlackBoxX + 0.1f);
  EXPECT_EQ(italic.Metrics.gmfCellIncX, regular.Metrics.gmfCellIncX);
}

TEST(OutlineFontFace, SaysWhyItCannotOpen) {
  std::string why;
  EXPECT_EQ(text::TOutlineFontFace::Open("no-such-font-resource", why), nullptr);
  // The reason must name the resource asked for, not merely be non-empty.
  EXPECT_NE(why.find("no-such-font-resource"), std::string::npos) << why;
}

}  // namespace
}  // namespace texttest
