/*
 * Checks that text classes can be filled in by property name, the way a scene loader would do it.
 * Each test gets a registry filled by RegisterTextClasses, looks up setters by class name and
 * property path, and runs them against a live object. The setters resolve component and picture
 * names through the fake context, so a test puts those into its maps before setting the property
 * that names them. Results are read back through the object's own getters, and refused values
 * surface as LoadError.
 */
#include "text/register_text_classes.h"

#include <map>
#include <stdexcept>

#include <gtest/gtest.h>

#include "synthetic_sheet.h"
#include "text/bitmap_font.h"
#include "text/hud_objects.h"
#include "text/space_text.h"

namespace texttest {
namespace {

using platform::TPropertyValue;

// A type of its own, so that a catch or EXPECT_THROW accepts a reported load failure and no other
// exception.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Just enough of a scene loader: named components, named pictures, errors as exceptions.
class FakeLoadContext final : public platform::TLoadContext {
 public:
  platform::TComponent* FindComponent(const std::string& name) override {
    // An unknown name gives null and not an exception. Refusing it is left to the setter, which
    // has to call Fail for the "GLBitmapFont2" check to see a LoadError.
    auto it = components.find(name);
    return it == components.end() ? nullptr : it->second;
  }
  std::shared_ptr<const platform::TPicture> Picture(const std::string& name) override {
    // An unknown picture throws std::out_of_range from at(), which is not a LoadError, so a
    // misspelt name in a test shows up as a different failure.
    return pictures.at(name);
  }
  const std::any* FindHandler(const std::string&) override { return nullptr; }
  // Throwing keeps the noreturn promise: a setter that calls this is left at once and never runs
  // on with a bad value.
  [[noreturn]] void Fail(const std::string& message) override { throw LoadError(message); }

  // Plain pointers, not owned: the test keeps the named object alive for as long as something may
  // use it.
  std::map<std::string, platform::TComponent*> components;
  std::map<std::string, std::shared_ptr<const platform::TPicture>> pictures;
};

// Like the helpers below, sets the kind and the one field that goes with it; the other fields keep
// their defaults.
TPropertyValue Int(long long v) {
  TPropertyValue p;
  p.kind = TPropertyValue::kInteger;
  p.integer = v;
  return p;
}
TPropertyValue Float(double v) {
  TPropertyValue p;
  p.kind = TPropertyValue::kFloat;
  p.number = v;
  return p;
}
TPropertyValue Str(std::string s) {
  TPropertyValue p;
  p.kind = TPropertyValue::kString;
  p.text = std::move(s);
  return p;
}
// Uses the same field as Str; only the kind tells an identifier such as taCenter from quoted text.
TPropertyValue Id(std::string s) {
  TPropertyValue p;
  p.kind = TPropertyValue::kIdentifier;
  p.text = std::move(s);
  return p;
}
TPropertyValue Tuple(std::vector<double> t) {
  TPropertyValue p;
  p.kind = TPropertyValue::kTuple;
  p.tuple = std::move(t);
  return p;
}
// Carries just the name; the picture itself comes from the context when the setter runs.
TPropertyValue PictureValue(std::string name) {
  TPropertyValue p;
  p.kind = TPropertyValue::kPicture;
  p.text = std::move(name);
  return p;
}

// GoogleTest builds a new fixture for each test, so properties that one test adds to the registry
// are not seen by the next.
class RegisteredTextClasses : public ::testing::Test {
 protected:
  RegisteredTextClasses() { text::RegisterTextClasses(registry); }

  void Set(platform::TComponent& target, const std::string& className, const std::string& path,
           const TPropertyValue& value) {
    const platform::TPropertySetter* setter = registry.FindProperty(className, path);
    // A fatal assertion returns from Set only. It prevents the call through a null setter, but the
    // calling test carries on with the property unset.
    ASSERT_NE(setter, nullptr) << className << "." << path << " is not registered";
    (*setter)(target, value, ctx);
  }

  platform::TClassRegistry registry;
  FakeLoadContext ctx;
};

TEST_F(RegisteredTextClasses, BuildTheProgramBitmapFont) {
  text::TGLBitmapFont font;
  ctx.pictures["glyphs"] = MakeSyntheticSheet();
  const std::string c = "TGLBitmapFont";
  Set(font, c, "Glyphs", PictureValue("glyphs"));
  Set(font, c, "GlyphsIntervalX", Int(1));
  Set(font, c, "GlyphsIntervalY", Int(1));
  // Each Add appends one range of start code, stop code and first glyph. Code 65 ('A') gets glyph
  // 65 - 32 = 33, and the second range starts 'a' at 33 too, so both cases share their cells.
  Set(font, c, "Ranges.Add", Tuple({32, 90, 0}));
  Set(font, c, "Ranges.Add", Tuple({97, 122, 33}));
  Set(font, c, "CharWidth", Int(31));
  Set(font, c, "CharHeight", Int(27));
  Set(font, c, "HSpace", Int(2));
  Set(font, c, "VSpace", Int(3));
  Set(font, c, "MagFilter", Id("maNearest"));
  Set(font, c, "MinFilter", Id("miLinearMipmapLinear"));
  Set(font, c, "GlyphsAlpha", Id("tiaOpaque"));
  EXPECT_EQ(font.Glyphs(), ctx.pictures["glyphs"]);
  EXPECT_EQ(font.GlyphsIntervalX(), 1);
  EXPECT_EQ(font.GlyphsIntervalY(), 1);
  ASSERT_EQ(font.Ranges().Count(), 2);
  // The last glyph is derived from the range: 33 + (122 - 97) = 58.
  EXPECT_EQ(font.Ranges().Items(1).DisplayName(), "ASCII [#97, #122] -> Glyphs [33, 58]");
  EXPECT_EQ(font.CharWidth(), 31);
  EXPECT_EQ(font.CharHeight(), 27);
  EXPECT_EQ(font.HSpace(), 2);
  EXPECT_EQ(font.VSpace(), 3);
  EXPECT_EQ(font.MagFilter(), platform::maNearest);
  EXPECT_EQ(font.MinFilter(), platform::miLinearMipmapLinear);
  EXPECT_EQ(font.GlyphsAlpha(), text::tiaOpaque);
  ASSERT_TRUE(registry.HasClass(c));
}

TEST_F(RegisteredTextClasses, BadRangesAreLoadErrorsThatSayWhatIsWrong) {
  text::TGLBitmapFont font;
  struct Case {
    TPropertyValue value;
    const char* message;
  };
  // Each tuple breaks one rule: too few numbers, a code above 255, a fractional code, reversed
  // codes, a negative glyph, and a glyph too large for int.
  const Case cases[] = {
      {Tuple({32, 90}), "expected (start code, stop code, start glyph)"},
      {Tuple({32, 300, 0}), "character codes are whole numbers from 0 to 255"},
      {Tuple({32.5, 90, 0}), "character codes are whole numbers from 0 to 255"},
      {Tuple({90, 32, 0}), "the stop code comes before the start code"},
      {Tuple({32, 90, -1}), "the start glyph is a whole number from 0 up"},
      {Tuple({32, 90, 1e12}), "the start glyph is a whole number from 0 up to 2147483647"},
  };
  for (const Case& c : cases) {
    try {
      Set(font, "TGLBitmapFont", "Ranges.Add", c.value);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const LoadError& e) {
      // Matches a part of the message, so the loader may put the place of the error around it.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // A refused tuple must leave no range behind, not even a half-filled one.
  EXPECT_EQ(font.Ranges().Count(), 0);
}

TEST_F(RegisteredTextClasses, SetUpTheCaptionText) {
  text::TGLBitmapFont font;
  ctx.components["GLBitmapFont1"] = &font;
  text::TGLHUDText hud;
  const std::string c = "TGLHUDText";
  Set(hud, c, "BitmapFont", Id("GLBitmapFont1"));
  Set(hud, c, "Text", Str("presents"));
  Set(hud, c, "Rotation", Float(12.5));
  Set(hud, c, "Alignment", Id("taCenter"));
  Set(hud, c, "Layout", Id("tlCenter"));
  Set(hud, c, "ModulateColor", Tuple({1, 0.5, 0.25, 0.75}));
  EXPECT_EQ(hud.BitmapFont(), &font);
  // Naming the font has to attach the text to it as a user, not merely store the pointer.
  EXPECT_EQ(font.UserCount(), 1);
  EXPECT_EQ(hud.Text(), "presents");
  EXPECT_EQ(hud.Rotation(), 12.5f);
  EXPECT_EQ(hud.Alignment(), text::taCenter);
  EXPECT_EQ(hud.Layout(), text::tlCenter);
  // These fractions are exact in binary, so comparing them for equality survives the narrowing
  // from double to float.
  EXPECT_EQ(hud.ModulateColor().Color(), platform::TVector(1, 0.5f, 0.25f, 0.75f));
  EXPECT_THROW(Set(hud, c, "Alignment", Id("taMiddle")), LoadError);
  EXPECT_THROW(Set(hud, c, "BitmapFont", Id("GLBitmapFont2")), LoadError);
  // Lets go of the font while both objects are still alive.
  hud.SetBitmapFont(nullptr);
}

TEST_F(RegisteredTextClasses, SetUpTheHUDSprite) {
  text::TGLHUDSprite sprite;
  Set(sprite, "TGLHUDSprite", "XTiles", Int(2));
  Set(sprite, "TGLHUDSprite", "YTiles", Int(3));
  EXPECT_EQ(sprite.XTiles(), 2);
  EXPECT_EQ(sprite.YTiles(), 3);
  // No size was set, so 16 is what the sprite starts with; the tile counts must not change it.
  EXPECT_EQ(sprite.Width(), 16.0f);
  EXPECT_EQ(sprite.Height(), 16.0f);
}

TEST_F(RegisteredTextClasses, SetUpTheTitleWord) {
  text::TGLSpaceText title;
  const std::string c = "TGLSpaceText";
  Set(title, c, "Extrusion", Float(0.1));
  Set(title, c, "Font.Name", Str("Impact"));
  Set(title, c, "Font.Height", Int(-11));
  Set(title, c, "Text", Str("Vantul"));
  Set(title, c, "AllowedDeviation", Float(0.01));
  Set(title, c, "CharacterRange", Id("stcrAlphaNum"));
  Set(title, c, "AspectRatio", Float(1.5));
  // An integer value is given to a property that reads back as a float, so the setter has to take
  // both kinds.
  Set(title, c, "TextHeight", Int(2));
  Set(title, c, "Oblique", Float(15));
  Set(title, c, "Adjust.Horz", Id("haCenter"));
  Set(title, c, "Adjust.Vert", Id("vaCenter"));
  EXPECT_EQ(title.Extrusion(), 0.1f);
  EXPECT_EQ(title.Font().Name(), "Impact");
  EXPECT_EQ(title.Font().Height(), -11);
  EXPECT_EQ(title.Text(), "Vantul");
  EXPECT_EQ(title.AllowedDeviation(), 0.01f);
  EXPECT_EQ(title.CharacterRange(), text::stcrAlphaNum);
  EXPECT_EQ(title.AspectRatio(), 1.5f);
  EXPECT_EQ(title.TextHeight(), 2.0f);
  EXPECT_EQ(title.Oblique(), 15.0f);
  EXPECT_EQ(title.Adjust().Horz(), text::haCenter);
  EXPECT_EQ(title.Adjust().Vert(), text::vaCenter);
  try {
    Set(title, c, "Extrusion", Float(-0.5));
    ADD_FAILURE() << "a negative extrusion loaded";
  } catch (const LoadError& e) {
    // Calling SetExtrusion directly with a negative value raises an AssertionFailure with these
    // words; through the registry they have to arrive as a LoadError.
    EXPECT_STREQ(e.what(), "Extrusion must be >=0");
  }
  // The refused value leaves the earlier one in place.
  EXPECT_EQ(title.Extrusion(), 0.1f);
}

TEST_F(RegisteredTextClasses, ClassesNameTheirParents) {
  // Inherited properties are found through the parent: a property registered on the parent
  // class reaches the derived one.
  registry.RegisterProperty("TGLSprite", "Width", [](auto&, auto&, auto&) {});
  // Empty setters will do, as this test looks properties up and never runs them.
  registry.RegisterProperty("TGLImmaterialSceneObject", "Visible", [](auto&, auto&, auto&) {});
  registry.RegisterProperty("TGLCustomSceneObject", "Material.BlendingMode",
                            [](auto&, auto&, auto&) {});
  EXPECT_NE(registry.FindProperty("TGLHUDSprite", "Width"), nullptr);
  EXPECT_NE(registry.FindProperty("TGLHUDText", "Visible"), nullptr);
  EXPECT_NE(registry.FindProperty("TGLSpaceText", "Material.BlendingMode"), nullptr);
  // The counter-check: a property of the scene object branch must not be found for the font class.
  EXPECT_EQ(registry.FindProperty("TGLBitmapFont", "Visible"), nullptr);
}

}  // namespace
}  // namespace texttest
