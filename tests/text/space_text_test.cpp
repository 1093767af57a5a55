#include "text/space_text.h"

#include <cmath>
#include <functional>
#include <optional>

#include <gtest/gtest.h>
#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include "feedback_capture.h"
#include "platform/assert.h"
#include "platform/gl.h"
#include "platform/offscreen_context.h"
#include "platform/world.h"
#include "text/font_table.h"

namespace texttest {
namespace {

using text::TGLSpaceText;

class SpaceText : public ::testing::Test {
 protected:
  platform::TRenderContextInfo Context() {
    platform::TRenderContextInfo rci;
    rci.viewPortWidth = 1000;
    rci.viewPortHeight = 1000;
    rci.GLStates = &states;
    return rci;
  }
  // Everything the object draws, in its own units.
  std::vector<glm::vec3> Draw(TGLSpaceText& object, float extent = 4.0f) {
    return FeedbackVertices(extent, [&] {
      platform::TRenderContextInfo rci = Context();
      object.DoRender(rci, true, false);
    });
  }
  // The title word's settings: the title font, extruded 0.1.
  static void MakeTitle(TGLSpaceText& t, const std::string& word) {
    t.Font().SetName("Impact");
    t.SetExtrusion(0.1f);
    t.SetText(word);
  }
  const text::TGlyphMetricsFloat& Metrics(const TGLSpaceText& t, unsigned char code) {
    return t.GlyphSet()->Metrics[code - static_cast<std::size_t>(t.GlyphSet()->FirstCode)];
  }

  std::optional<platform::TGLOffscreenContext> context{std::in_place, 64, 64};
  platform::TGLStateCache states;
};

TEST_F(SpaceText, CentredWordHasHalfItsAdvanceAndItsInkMiddleOnTheOrigin) {
  TGLSpaceText title;
  MakeTitle(title, "Vantul");
  title.Adjust().SetHorz(text::haCenter);
  title.Adjust().SetVert(text::vaCenter);
  const TInkBox box = BoxOf(Draw(title));
  ASSERT_FALSE(box.Empty());
  const text::TTextExtent extent = title.MeasureText();
  ASSERT_GT(extent.Width, 1.0f);
  ASSERT_GT(extent.Top, 0.5f);
  // Horizontally the advance width is centred, so the ink starts at V's left bearing.
  const float penStart = -extent.Width / 2.0f;
  const text::TGlyphMetricsFloat& v = Metrics(title, 'V');
  const text::TGlyphMetricsFloat& l = Metrics(title, 'l');
  EXPECT_NEAR(box.min.x, penStart + v.gmfptGlyphOrigin.x, 1e-3);
  EXPECT_NEAR(box.max.x,
              penStart + extent.Width - l.gmfCellIncX + l.gmfptGlyphOrigin.x + l.gmfBlackBoxX,
              1e-3);
  // Vertically the ink is centred.
  EXPECT_NEAR((box.min.y + box.max.y) / 2.0f, 0.0f, 1e-3);
  EXPECT_NEAR(box.max.y - box.min.y, extent.Top - extent.Bottom, 1e-3);
  // Face at z = 0, back at -Extrusion.
  EXPECT_NEAR(box.max.z, 0.0f, 1e-4);
  EXPECT_NEAR(box.min.z, -0.1f, 1e-4);
}

TEST_F(SpaceText, BaselineLeftTextIsNotMoved) {
  TGLSpaceText title;
  MakeTitle(title, "Vantul");
  const TInkBox box = BoxOf(Draw(title));
  const text::TTextExtent extent = title.MeasureText();
  EXPECT_NEAR(box.min.x, Metrics(title, 'V').gmfptGlyphOrigin.x, 1e-3);
  EXPECT_NEAR(box.max.y, extent.Top, 1e-3);
  EXPECT_NEAR(box.min.y, extent.Bottom, 1e-3);
}

TEST_F(SpaceText, TextHeightScalesTheLetterFaceButNotTheDepth) {
  TGLSpaceText title;
  MakeTitle(title, "Vantul");
  title.SetTextHeight(2.0f);
  const TInkBox box = BoxOf(Draw(title, 8.0f));
  EXPECT_NEAR(box.max.y, 2.0f, 1e-3);
  EXPECT_NEAR(box.min.z, -0.1f, 1e-4);
  const float s = 2.0f / title.MeasureText().Top;
  EXPECT_NEAR(box.min.x, s * Metrics(title, 'V').gmfptGlyphOrigin.x, 1e-3);
}

// How the line moves from where it sits at haLeft / vaBaseLine, in units of its advance width
// (x) and by which of its extents (y), and how it is stretched and turned on top.
enum class Lift { None, DownByTop, Centred, UpByBottom };
struct PlacementCase {
  const char* name;
  text::TGLTextHorzAdjust horz;
  text::TGLTextVertAdjust vert;
  float widths;  // x shift in advance widths
  Lift lift;
  float textHeight, aspectRatio, oblique;
};

class SpaceTextPlacement : public SpaceText, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(SpaceTextPlacement, AdjustsInGlyphUnitsThenScalesTurnsAndStretches) {
  const PlacementCase& c = GetParam();
  // A descender, so that the bottom settings have something to lift.
  TGLSpaceText reference;
  MakeTitle(reference, "Jump");
  const TInkBox plain = BoxOf(Draw(reference, 8.0f));
  const text::TTextExtent e = reference.MeasureText();
  ASSERT_GT(e.Width, 1.0f);
  ASSERT_GT(e.Top, 0.5f);
  ASSERT_LT(e.Bottom, -0.1f);

  TGLSpaceText placed;
  MakeTitle(placed, "Jump");
  placed.Adjust().SetHorz(c.horz);
  placed.Adjust().SetVert(c.vert);
  placed.SetTextHeight(c.textHeight);
  placed.SetAspectRatio(c.aspectRatio);
  placed.SetOblique(c.oblique);
  const TInkBox box = BoxOf(Draw(placed, 8.0f));

  float dy = 0.0f;
  switch (c.lift) {
    case Lift::None:
      break;
    case Lift::DownByTop:
      dy = -e.Top;
      break;
    case Lift::Centred:
      dy = (std::fabs(e.Bottom) - e.Top) / 2.0f;
      break;
    case Lift::UpByBottom:
      dy = std::fabs(e.Bottom);
      break;
  }
  const float s = c.textHeight != 0.0f ? c.textHeight / e.Top : 1.0f;
  // Corners of the adjusted, scaled box, then turned and stretched as GL would.
  const float x0 = s * (plain.min.x + c.widths * e.Width);
  const float x1 = s * (plain.max.x + c.widths * e.Width);
  const float y0 = s * (plain.min.y + dy), y1 = s * (plain.max.y + dy);
  const float a = glm::radians(c.oblique);
  const float stretch = c.aspectRatio != 0.0f ? c.aspectRatio : 1.0f;
  TInkBox expected;
  for (float x : {x0, x1}) {
    for (float y : {y0, y1}) {
      const glm::vec3 p(stretch * (x * std::cos(a) - y * std::sin(a)),
                        x * std::sin(a) + y * std::cos(a), 0.0f);
      expected.min = glm::min(expected.min, p);
      expected.max = glm::max(expected.max, p);
    }
  }
  // Turns are quarter turns, so the ink box stays a box.
  EXPECT_NEAR(box.min.x, expected.min.x, 2e-3);
  EXPECT_NEAR(box.max.x, expected.max.x, 2e-3);
  EXPECT_NEAR(box.min.y, expected.min.y, 2e-3);
  EXPECT_NEAR(box.max.y, expected.max.y, 2e-3);
  // Depth is never scaled, stretched or turned.
  EXPECT_NEAR(box.min.z, -0.1f, 1e-4);
  EXPECT_NEAR(box.max.z, 0.0f, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpaceTextPlacement,
    ::testing::Values(
        PlacementCase{"RightTop", text::haRight, text::vaTop, -1.0f, Lift::DownByTop, 0, 0, 0},
        PlacementCase{"CenterBottom", text::haCenter, text::vaBottom, -0.5f, Lift::UpByBottom, 0, 0,
                      0},
        // The other horizontal settings leave the line where it starts.
        PlacementCase{"AlignedCenter", text::haAligned, text::vaCenter, 0.0f, Lift::Centred, 0, 0,
                      0},
        PlacementCase{"CentricallyTop", text::haCentrically, text::vaTop, 0.0f, Lift::DownByTop, 0,
                      0, 0},
        PlacementCase{"FitInBaseLine", text::haFitIn, text::vaBaseLine, 0.0f, Lift::None, 0, 0, 0},
        // The shift is made in glyph units and scaled with the letters.
        PlacementCase{"RightScaledToHeight", text::haRight, text::vaBaseLine, -1.0f, Lift::None, 2,
                      0, 0},
        PlacementCase{"Stretched", text::haLeft, text::vaBaseLine, 0.0f, Lift::None, 0, 2, 0},
        // Turned first, stretched along x after: a quarter turn puts the line upright and
        // the stretch then widens its height, not its length.
        PlacementCase{"TurnedThenStretched", text::haCenter, text::vaCenter, -0.5f, Lift::Centred,
                      0, 3, 90}),
    [](const auto& param) { return std::string(param.param.name); });

// CR and LF are glyphs like any other here: they advance the pen and break no line.
TEST_F(SpaceText, LineBreakCodesAreDrawnAsGlyphsOnOneLine) {
  TGLSpaceText broken, whole;
  MakeTitle(broken, "A\r\nB");
  MakeTitle(whole, "AB");
  const TInkBox brokenBox = BoxOf(Draw(broken, 8.0f));
  const TInkBox wholeBox = BoxOf(Draw(whole, 8.0f));
  EXPECT_NEAR(brokenBox.min.y, wholeBox.min.y, 1e-3);
  EXPECT_NEAR(brokenBox.max.y, wholeBox.max.y, 1e-3);
  const float controls = Metrics(broken, '\r').gmfCellIncX + Metrics(broken, '\n').gmfCellIncX;
  EXPECT_NEAR(broken.MeasureText().Width, whole.MeasureText().Width + controls, 1e-4);
  const text::TGlyphMetricsFloat& b = Metrics(broken, 'B');
  EXPECT_NEAR(brokenBox.max.x,
              Metrics(broken, 'A').gmfCellIncX + controls + b.gmfptGlyphOrigin.x + b.gmfBlackBoxX,
              1e-3);
}

TEST_F(SpaceText, FlatTextHasOnlyItsFace) {
  TGLSpaceText flat;
  flat.SetText("O");
  const TInkBox box = BoxOf(Draw(flat));
  EXPECT_EQ(box.min.z, 0.0f);
  EXPECT_EQ(box.max.z, 0.0f);
}

TEST_F(SpaceText, ObjectsWhoseFontNamesDifferInCaseShareOneSet) {
  text::TFontManager& manager = text::TFontManager::Instance();
  const int before = manager.Count();
  GLuint base = 0;
  {
    TGLSpaceText a, b;
    MakeTitle(a, "Vantul");
    MakeTitle(b, "Pelmit");
    b.Font().SetName("IMPACT");
    Draw(a);
    Draw(b);
    ASSERT_NE(a.GlyphSet(), nullptr);
    EXPECT_EQ(a.GlyphSet(), b.GlyphSet());
    EXPECT_EQ(a.GlyphSet()->RefCount, 2);
    EXPECT_EQ(a.GlyphSet()->Clients.size(), 2u);
    EXPECT_EQ(manager.Count(), before + 1);
    base = a.GlyphSet()->ListHandle.Handle();
    ASSERT_NE(base, 0u);
    EXPECT_TRUE(glIsList(base + 'V'));
  }
  EXPECT_EQ(manager.Count(), before);
  EXPECT_FALSE(glIsList(base + 'V'));
}

TEST_F(SpaceText, ChangingAGlyphSettingMovesToAnotherSet) {
  text::TFontManager& manager = text::TFontManager::Instance();
  const int before = manager.Count();
  TGLSpaceText a;
  MakeTitle(a, "Vantul");
  Draw(a);
  const text::TFontEntry* first = a.GlyphSet();
  a.SetExtrusion(0.2f);
  EXPECT_EQ(a.GlyphSet(), first) << "kept until the next draw";
  Draw(a);
  ASSERT_NE(a.GlyphSet(), nullptr);
  EXPECT_EQ(a.GlyphSet()->Extrusion, 0.2f);
  // The old set had no other user: it went.
  EXPECT_EQ(manager.Count(), before + 1);
  EXPECT_EQ(manager.FindGlyphSet("Impact", 0, 0.1f, 0.0f, 0, 255), nullptr);
}

TEST_F(SpaceText, NewTextKeepsTheSetAndTheSameTextChangesNothing) {
  platform::TGLWorld world;
  int changes = 0;
  world.AddChangeListener(this, [&] { ++changes; });
  auto& a = world.Objects().AddNewChild<TGLSpaceText>();
  MakeTitle(a, "Vantul");
  Draw(a);
  const text::TFontEntry* set = a.GlyphSet();
  changes = 0;
  a.SetText("Vantul");
  EXPECT_EQ(changes, 0);
  a.SetText("Pelmit");
  EXPECT_EQ(changes, 1);
  const TInkBox box = BoxOf(Draw(a));
  EXPECT_EQ(a.GlyphSet(), set);
  EXPECT_NEAR(box.min.x, Metrics(a, 'P').gmfptGlyphOrigin.x, 1e-3);
  world.RemoveChangeListener(this);
}

TEST_F(SpaceText, NegativeExtrusionIsRefusedAndNegativeDeviationBecomesZero) {
  TGLSpaceText a;
  a.SetExtrusion(0.1f);
  try {
    a.SetExtrusion(-1.0f);
    FAIL() << "a negative extrusion was taken";
  } catch (const platform::AssertionFailure& e) {
    EXPECT_STREQ(e.what(), "Extrusion must be >=0");
  }
  EXPECT_EQ(a.Extrusion(), 0.1f);
  a.SetAllowedDeviation(0.01f);
  a.SetAllowedDeviation(-1.0f);
  EXPECT_EQ(a.AllowedDeviation(), 0.0f);
}

TEST_F(SpaceText, CharactersOutsideTheRangeAreLeftOut) {
  TGLSpaceText digits;
  digits.SetCharacterRange(text::stcrNumbers);
  digits.SetText("12AB");
  const TInkBox withLetters = BoxOf(Draw(digits));
  const float width = digits.MeasureText().Width;
  digits.SetText("12");
  const TInkBox alone = BoxOf(Draw(digits));
  EXPECT_EQ(digits.GlyphSet()->FirstCode, '0');
  EXPECT_EQ(digits.GlyphSet()->LastCode, '9');
  EXPECT_EQ(width, digits.MeasureText().Width);
  EXPECT_EQ(withLetters.max.x, alone.max.x);
}

TEST_F(SpaceText, EmptyTextAcquiresNothingAndMeasuresZero) {
  TGLSpaceText anchor;
  anchor.Font().SetName("Times New Roman");
  EXPECT_TRUE(Draw(anchor).empty());
  EXPECT_EQ(anchor.GlyphSet(), nullptr);
  const text::TTextExtent e = anchor.MeasureText();
  EXPECT_EQ(e.Width, 0.0f);
  EXPECT_EQ(e.Top, 0.0f);
  EXPECT_EQ(e.Bottom, 0.0f);
}

TEST_F(SpaceText, ListsLostWithTheirContextAreRebuiltOnTheNextDraw) {
  TGLSpaceText a;
  MakeTitle(a, "Vantul");
  const TInkBox before = BoxOf(Draw(a));
  ASSERT_FALSE(a.GlyphSet()->ListHandle.IsEmpty());
  context.reset();
  context.emplace(64, 64);
  ASSERT_TRUE(a.GlyphSet()->ListHandle.IsEmpty());
  const TInkBox after = BoxOf(Draw(a));
  ASSERT_NE(a.GlyphSet(), nullptr);
  EXPECT_FALSE(a.GlyphSet()->ListHandle.IsEmpty());
  EXPECT_EQ(before.min, after.min);
  EXPECT_EQ(before.max, after.max);
}

TEST_F(SpaceText, UnknownFontFallsBackToTheDefaultAndSaysSoOnce) {
  TGLSpaceText a, b, arial;
  a.Font().SetName("No Such Typeface");
  b.Font().SetName("no such typeface");
  b.SetExtrusion(0.3f);  // a set of its own: built, and looked up, again
  arial.SetExtrusion(0.3f);
  for (TGLSpaceText* t : {&a, &b, &arial}) t->SetText("W");
  ::testing::internal::CaptureStderr();
  Draw(a);
  Draw(b);
  const std::string warnings = ::testing::internal::GetCapturedStderr();
  Draw(arial);
  const auto first = warnings.find("No Such Typeface");
  ASSERT_NE(first, std::string::npos) << warnings;
  EXPECT_EQ(warnings.find("typeface", first + 16), std::string::npos) << warnings;
  EXPECT_EQ(Metrics(b, 'W').gmfCellIncX, Metrics(arial, 'W').gmfCellIncX);
  EXPECT_EQ(Metrics(b, 'W').gmfBlackBoxY, Metrics(arial, 'W').gmfBlackBoxY);
}

// A text object stand-in that counts how often it is told to forget its set.
class CountingClient final : public text::TGlyphSetClient {
 public:
  void GlyphSetLost() override { ++lost; }
  int lost = 0;
};

TEST_F(SpaceText, ReleaseTellsTheClientAndTheLastOneDeletesTheSet) {
  text::TFontManager manager;
  CountingClient a, b;
  text::TFontEntry& set = manager.AcquireGlyphSet("Arial", 0, 0.0f, 0.0f, 32, 127, &a);
  EXPECT_EQ(&manager.AcquireGlyphSet("arial", 0, 0.0f, 0.0f, 32, 127, &b), &set);
  const GLuint base = set.ListHandle.Handle();
  EXPECT_EQ(base, manager.LastReservedBase());
  manager.ReleaseGlyphSet(&set, &a);
  EXPECT_EQ(a.lost, 1);
  EXPECT_EQ(b.lost, 0);
  EXPECT_EQ(manager.Count(), 1);
  EXPECT_TRUE(glIsList(base));
  manager.ReleaseGlyphSet(manager.FindGlyphSet("ARIAL", 0, 0.0f, 0.0f, 32, 127), &b);
  EXPECT_EQ(b.lost, 1);
  EXPECT_EQ(manager.Count(), 0);
  EXPECT_FALSE(glIsList(base));
}

TEST_F(SpaceText, ManagerEndTellsTheClientsItStillHas) {
  CountingClient a;
  GLuint base = 0;
  {
    text::TFontManager manager;
    base = manager.AcquireGlyphSet("Arial", 0, 0.0f, 0.0f, 48, 57, &a).ListHandle.Handle();
  }
  EXPECT_EQ(a.lost, 1);
  EXPECT_FALSE(glIsList(base));
}

TEST_F(SpaceText, NoDisplayListsIsAnErrorAndTheSetStaysToBeTriedAgain) {
  text::TFontManager manager;
  CountingClient a;
  // GL hands out no list names between glBegin and glEnd.
  glBegin(GL_POINTS);
  try {
    manager.AcquireGlyphSet("Arial", 0, 0.0f, 0.0f, 48, 57, &a);
    ADD_FAILURE() << "no error";
  } catch (const text::TFontManagerError& e) {
    EXPECT_STREQ(e.what(), "FontManager: no more display lists available");
  }
  glEnd();
  while (glGetError() != GL_NO_ERROR) {
  }
  text::TFontEntry* set = manager.FindGlyphSet("Arial", 0, 0.0f, 0.0f, 48, 57);
  ASSERT_NE(set, nullptr);
  EXPECT_TRUE(set->ListHandle.IsEmpty());
  EXPECT_EQ(&manager.AcquireGlyphSet("Arial", 0, 0.0f, 0.0f, 48, 57, &a), set);
  EXPECT_FALSE(set->ListHandle.IsEmpty());
}

TEST_F(SpaceText, UnreadableFontIsAnErrorAndTheObjectTriesAgainOnTheNextDraw) {
  text::RegisterFontResource("Broken Face", "no-such-font-resource");
  TGLSpaceText a;
  a.Font().SetName("Broken Face");
  a.SetText("x");
  ::testing::internal::CaptureStderr();
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      Draw(a);
      ADD_FAILURE() << "no error on attempt " << attempt;
    } catch (const text::TFontManagerError& e) {
      EXPECT_STREQ(e.what(), "FontManager: font creation failed");
    }
    EXPECT_EQ(a.GlyphSet(), nullptr);
  }
  const std::string warnings = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(warnings.find("no-such-font-resource"), std::string::npos) << warnings;
  text::TFontManager& manager = text::TFontManager::Instance();
  text::TFontEntry* set = manager.FindGlyphSet("Broken Face", 0, 0.0f, 0.0f, 0, 255);
  ASSERT_NE(set, nullptr);
  // Neither failed attempt is counted and the object is not kept as a client, so nothing
  // refers to it once it is gone.
  EXPECT_EQ(set->RefCount, 0);
  EXPECT_TRUE(set->Clients.empty());
}

// Makes GL refuse list names (it hands out none between glBegin and glEnd) around `attempt`,
// which must fail with that error.
void WithoutListNames(const std::function<void()>& attempt) {
  glBegin(GL_POINTS);
  EXPECT_THROW(attempt(), text::TFontManagerError);
  glEnd();
  while (glGetError() != GL_NO_ERROR) {
  }
}

TEST_F(SpaceText, FailedAcquisitionHoldsNothing) {
  text::TFontManager manager;
  CountingClient failed, holder;
  // A new set whose first build fails.
  WithoutListNames([&] { manager.AcquireGlyphSet("Arial", 0, 0.0f, 0.0f, 48, 57, &failed); });
  text::TFontEntry* set = manager.FindGlyphSet("Arial", 0, 0.0f, 0.0f, 48, 57);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->RefCount, 0);
  EXPECT_TRUE(set->Clients.empty());

  ASSERT_EQ(&manager.AcquireGlyphSet("Arial", 0, 0.0f, 0.0f, 48, 57, &holder), set);
  EXPECT_EQ(set->RefCount, 1);

  // A shared set whose lists went with their context and whose rebuild fails: the holder
  // keeps its acquisition, the failed one adds none.
  context.reset();
  context.emplace(64, 64);
  WithoutListNames([&] { manager.AcquireGlyphSet("Arial", 0, 0.0f, 0.0f, 48, 57, &failed); });
  EXPECT_EQ(set->RefCount, 1);
  ASSERT_EQ(set->Clients.size(), 1u);
  EXPECT_EQ(set->Clients[0], &holder);

  // The holder is the last user: its release deletes the set, and the failed client, which
  // may be long gone by then, is not told.
  manager.ReleaseGlyphSet(set, &holder);
  EXPECT_EQ(manager.Count(), 0);
  EXPECT_EQ(holder.lost, 1);
  EXPECT_EQ(failed.lost, 0);
}

}  // namespace
}  // namespace texttest
