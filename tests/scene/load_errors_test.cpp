// Bad descriptions: each must stop the load with "file:line: Component.Setting: what",
// pointing at the line a person would have to fix, and leave the form as it was.

#include <string>

#include <gtest/gtest.h>

#include "load_fixture.h"
#include "platform/torus.h"
#include "text/bitmap_font.h"

namespace {

// Feeds the loader faulty descriptions and checks the message, with its file name, line and
// component path. SpriteWith and SpriteWithList wrap the faulty part in a fixed, otherwise valid
// text, so its line number is known beforehand; other cases spell out the full text. LoadError,
// from the fixture, returns the message, or an empty string when the load succeeds. The tables run
// in a loop on one form, which must stay empty after each failed load or later cases would start
// from a changed form. The last test loads values at the limits instead.
struct BadSetting {
  const char* setting;  // the single setting on line 5
  const char* expected;
};

// Line 5 is the sprite's only setting.
std::string SpriteWith(const std::string& setting) {
  return "object Timer1: TTimer\n"
         "end\n"
         "object World1: TGLWorld\n"
         "  object Sprite: TGLSprite\n"
         "    " +
         setting +
         "\n"
         "  end\n"
         "end\n";
}

class LoadErrors : public scenetest::LoadFixture {
 protected:
  LoadErrors() {
    // The type is TNotifyEvent, which suits a timer's OnTimer and not a sprite's OnProgress. That
    // gives the handler cases both failures: NoSuchHandler is not in the table, while Timer1Timer
    // is there but does not fit.
    handlers["Timer1Timer"] = platform::TNotifyEvent([](platform::TObject*) {});
  }
};

TEST_F(LoadErrors, BadSettingsNameTheLineTheObjectAndTheSetting) {
  const BadSetting cases[] = {
      {"Widht = 2.0", "test.scene:5: Sprite.Widht: TGLSprite has no setting Widht"},
      {"Width = 'wide'", "test.scene:5: Sprite.Width: expected a number"},
      {"NoZWrite = 1", "test.scene:5: Sprite.NoZWrite: expected True or False"},
      {"Material.BlendingMode = bmGlow",
       "test.scene:5: Sprite.Material.BlendingMode: unknown value bmGlow (one of: bmOpaque, "
       "bmTransparency, bmAdditive, bmAlphaTest50, bmAlphaTest100, bmModulate)"},
      {"Position = (1, 2)", "test.scene:5: Sprite.Position: expected 3 numbers in parentheses"},
      {"Position = (1, 2",
       "test.scene:6: Sprite.Position: expected ',' or ')' after a number, found end"},
      {"Position = (1, x, 2)",
       "test.scene:5: Sprite.Position: expected a number in the parentheses, found x"},
      {"OnProgress = NoSuchHandler",
       "test.scene:5: Sprite.OnProgress: the form has no handler named NoSuchHandler"},
      {"OnProgress = Timer1Timer",
       "test.scene:5: Sprite.OnProgress: handler Timer1Timer does not fit this event"},
      {"Width = 2;", "test.scene:5: Sprite.Width: unexpected character ';'"},
      {"Width = 2.", "test.scene:5: Sprite.Width: a number needs digits after its decimal point"},
      {"Width = 2x", "test.scene:5: Sprite.Width: malformed number 2x"},
      {"Width = 'wide", "test.scene:5: Sprite.Width: a quoted string is not closed on its line"},
      {"Width", "test.scene:6: Sprite.Width: expected '=' after the setting's name, found end"},
      {"Width =", "test.scene:6: Sprite.Width: expected a value, found end"},
      {"Material.Texture.Image = 'opening'",
       "test.scene:5: Sprite.Material.Texture.Image: expected picture '<resource name>'"},
      {"Material.Texture.BlankImage = (0, 16)",
       "test.scene:5: Sprite.Material.Texture.BlankImage: expected whole numbers of pixels, 1 or "
       "more"},
      {"Width = { }",
       "test.scene:5: Sprite.Width: only Behaviours and Effects take a list of items"},
      {"Behaviours = 3", "test.scene:5: Sprite.Behaviours: expected a list of items in { }"},
      {"= 3", "test.scene:5: Sprite: expected a setting, 'object' or 'end', found ="},
  };
  for (const BadSetting& c : cases) {
    SCOPED_TRACE(c.setting);
    EXPECT_EQ(LoadError(SpriteWith(c.setting)), c.expected);
    // Were a case to load by mistake, its Timer1 would stay in the form and the next cases would
    // fail on a name already taken.
    EXPECT_EQ(form.ComponentCount(), 0);
  }
}

// A whole description, since these errors concern headers, nesting and links; each row has its own
// line numbers.
struct BadText {
  const char* what;
  const char* text;
  const char* expected;
};

TEST_F(LoadErrors, BadComponentsNameTheLineAndTheComponent) {
  const BadText cases[] = {
      {"unknown class", "object Timer1: TTimer\nend\nobject Clock: TNoSuchClock\nend\n",
       "test.scene:3: Clock: unknown class TNoSuchClock"},
      {"object not closed",
       "object World1: TGLWorld\n  object Sprite: TGLSprite\n    Width = 2.0\n",
       "test.scene:2: Sprite: no 'end' closes this object before the end of the file"},
      {"duplicate name",
       "object World1: TGLWorld\n  object Sprite: TGLSprite\n  end\n  object Sprite: TGLTorus\n"
       "  end\nend\n",
       "test.scene:4: Sprite: a component of this name is already defined on line 2"},
      {"scene object outside a world", "object Sprite: TGLSprite\nend\n",
       "test.scene:1: Sprite: a scene object belongs inside a world (TGLWorld) or another scene "
       "object"},
      {"component inside a world", "object World1: TGLWorld\n  object Timer1: TTimer\n  end\nend\n",
       "test.scene:2: Timer1: only scene objects can be placed inside World1, and TTimer is not "
       "one"},
      {"object inside a timer", "object Timer1: TTimer\n  object World1: TGLWorld\n  end\nend\n",
       "test.scene:2: World1: only scene objects can be placed inside Timer1, and TGLWorld is not "
       "one"},
      {"scene object inside a timer",
       "object Timer1: TTimer\n  object Sprite: TGLSprite\n  end\nend\n",
       "test.scene:2: Sprite: Timer1 (TTimer) cannot hold objects"},
      {"unknown component",
       "object World1: TGLWorld\n  object Camera: TGLCamera\n    TargetObject = Nobody\n  end\n"
       "end\n",
       "test.scene:3: Camera.TargetObject: no component named Nobody"},
      {"component of the wrong class",
       "object Timer1: TTimer\nend\nobject World1: TGLWorld\n  object Camera: TGLCamera\n"
       "    TargetObject = Timer1\n  end\nend\n",
       "test.scene:5: Camera.TargetObject: Timer1 is a TTimer, not the kind of component wanted"},
      {"behaviours on a component", "object Timer1: TTimer\n  Behaviours = { }\nend\n",
       "test.scene:2: Timer1.Behaviours: TTimer is not a scene object and has no Behaviours"},
      {"setting outside any object", "Width = 2.0\n",
       "test.scene:1: expected 'object', found Width"},
      {"no class", "object Timer1 TTimer\nend\n",
       "test.scene:1: Timer1: expected ':' and a class name after Timer1, found TTimer"},
      {"dotted component name", "object My.Timer: TTimer\nend\n",
       "test.scene:1: expected a component name after 'object', found My.Timer"},
  };
  for (const BadText& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LoadError(c.text), c.expected);
    EXPECT_EQ(form.ComponentCount(), 0);
  }
}

// Line 5 opens the list, line 6 the item, its fields follow from line 7.
std::string SpriteWithList(const std::string& list, const std::string& items) {
  // The list's closing brace is added right after the items, so they must bring their own braces
  // and end in a newline.
  return "object Timer1: TTimer\n"
         "end\n"
         "object World1: TGLWorld\n"
         "  object Sprite: TGLSprite\n"
         "    " +
         list + " = {\n" + items +
         "    }\n"
         "  end\n"
         "end\n";
}

const char* const kAcceleration =
    "      TGLBAcceleration {\n"
    "        BaseVersion = 0\n"
    "        Version = 0\n"
    "        Acceleration.Version = 0\n"
    "        Acceleration.Stored = False\n"
    "      }\n";

TEST_F(LoadErrors, BadRecordsNameTheItemAndTheField) {
  struct BadRecord {
    const char* what;
    const char* list;
    std::string items;
    const char* expected;
  };
  const std::string inertia =
      "      TGLBInertia {\n        BaseVersion = 0\n        Version = 0\n        Mass = 1.0\n"
      "        TranslationSpeed.Version = 0\n        TranslationSpeed.Stored = False\n"
      "        TurnSpeed = 0.0\n        RollSpeed = 0.0\n        PitchSpeed = 0.0\n"
      "        DampingEnabled = True\n        TranslationDamping.Version = 0\n"
      "        TranslationDamping.Stored = False\n        RotationDamping.Version = 0\n"
      "        RotationDamping.Stored = False\n      }\n";
  const BadRecord cases[] = {
      {"unknown item class", "Behaviours", "      TGLBNothing {\n      }\n",
       "test.scene:6: Sprite.Behaviours[0]: unknown behaviour or effect class TGLBNothing"},
      {"effect among behaviours", "Behaviours",
       "      TGLBFireFX {\n        Version = 0\n        Manager = ''\n      }\n",
       "test.scene:6: Sprite.Behaviours[0]: TGLBFireFX is not a behaviour"},
      {"behaviour among effects", "Effects", kAcceleration,
       "test.scene:6: Sprite.Effects[0]: TGLBAcceleration is not an effect"},
      {"wrong label", "Behaviours",
       "      TGLBAcceleration {\n        BaseVersion = 0\n        Versoin = 0\n      }\n",
       "test.scene:8: Sprite.Behaviours[0] TGLBAcceleration: expected Version, found Versoin"},
      {"wrong type", "Behaviours",
       "      TGLBAcceleration {\n        BaseVersion = 'zero'\n      }\n",
       "test.scene:7: Sprite.Behaviours[0] TGLBAcceleration.BaseVersion: expected a whole number"},
      {"whole number past int", "Behaviours",
       "      TGLBAcceleration {\n        BaseVersion = 4294967296\n      }\n",
       "test.scene:7: Sprite.Behaviours[0] TGLBAcceleration.BaseVersion: the number 4294967296 "
       "is out of range (-2147483648 to 2147483647)"},
      {"number past single precision", "Behaviours",
       inertia.substr(0, inertia.find("1.0")) + "1e39\n      }\n",
       "test.scene:9: Sprite.Behaviours[0] TGLBInertia.Mass: the number 1e+39 is too large for "
       "single precision (3.40282e+38 at most)"},
      {"a name for a value", "Behaviours",
       "      TGLBAcceleration {\n        BaseVersion = bmOpaque\n      }\n",
       "test.scene:7: Sprite.Behaviours[0] TGLBAcceleration.BaseVersion: expected a number, a "
       "quoted string, True or False, found bmOpaque"},
      {"missing field", "Behaviours",
       "      TGLBAcceleration {\n        BaseVersion = 0\n        Version = 0\n      }\n",
       "test.scene:9: Sprite.Behaviours[0] TGLBAcceleration: the record ends where "
       "Acceleration.Version is expected"},
      {"field after the end", "Behaviours",
       "      TGLBAcceleration {\n        BaseVersion = 0\n        Version = 0\n"
       "        Acceleration.Version = 0\n        Acceleration.Stored = False\n"
       "        Extra = 1\n      }\n",
       "test.scene:11: Sprite.Behaviours[0] TGLBAcceleration: unexpected Extra after the end of "
       "the record (it ends with Acceleration.Stored)"},
      {"newer behaviour base", "Behaviours",
       "      TGLBAcceleration {\n        BaseVersion = 1\n        Version = 0\n      }\n",
       "test.scene:7: Sprite.Behaviours[0] TGLBAcceleration: base version 1 is newer than this "
       "program reads (0)"},
      {"newer emitter", "Effects",
       "      TGLSourcePFXEffect {\n        BaseVersion = 1\n        Manager = ''\n"
       "        EffectScale = 1.0\n        Version = 7\n      }\n",
       "test.scene:10: Sprite.Effects[0] TGLSourcePFXEffect: version 7 is newer than this "
       "program reads (6)"},
      {"newer fire effect", "Effects",
       "      TGLBFireFX {\n        Version = 1\n        Manager = ''\n      }\n",
       "test.scene:7: Sprite.Effects[0] TGLBFireFX: version 1 is newer than this program reads "
       "(0)"},
      {"second inertia", "Behaviours", inertia + inertia,
       "test.scene:21: Sprite.Behaviours[1]: Addition of TGLBInertia to TGLBehaviours rejected."},
      {"list not closed", "Behaviours", kAcceleration + std::string("  end\nend\n"),
       "test.scene:12: Sprite.Behaviours[1]: expected a behaviour or effect class name, found end"},
  };
  for (const BadRecord& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LoadError(SpriteWithList(c.list, c.items)), c.expected);
    EXPECT_EQ(form.ComponentCount(), 0);
  }
}

TEST_F(LoadErrors, AMissingPictureNamesItsSettingAndTheResource) {
  const std::string message =
      LoadError(SpriteWith("Material.Texture.Image = picture 'no-such-picture'"));
  // With position 0, rfind matches only at the very start of the message. The prefix and the
  // resource name are required; the rest of the wording is left open.
  EXPECT_EQ(message.rfind("test.scene:5: Sprite.Material.Texture.Image: ", 0), 0u) << message;
  EXPECT_NE(message.find("no-such-picture"), std::string::npos) << message;
}

TEST_F(LoadErrors, AComponentNameTakenInTheFormIsRefused) {
  // This load succeeds and leaves Timer1 in the form, so the clash is with an earlier load and
  // not, as in the duplicate case above, within one text.
  Load("object Timer1: TTimer\nend\n");
  EXPECT_EQ(LoadError("object World1: TGLWorld\nend\nobject Timer1: TTimer\nend\n"),
            "test.scene:3: Timer1: the form already has a component of this name");
  // The failed load added nothing.
  ASSERT_EQ(form.ComponentCount(), 1);
  // World1 stands before the clash in the text, so this catches a loader that adds components to
  // the form as it reads them.
  EXPECT_EQ(form.FindComponent("World1"), nullptr);
}

}  // namespace

// Numbers and shapes past what the program can hold are refused where they stand, before
// anything is allocated, drawn or wrapped into another number.
TEST_F(LoadErrors, HostileValuesAreRefusedAtTheirStatedLimits) {
  struct Hostile {
    const char* what;
    std::string text;
    const char* expected;
  };
  std::string nested = "object World1: TGLWorld\n";
  for (int i = 0; i < 16000; ++i) nested += "object D" + std::to_string(i) + ": TGLDummyCube\n";
  // One end more than there are D objects, for World1: the text is well formed and only its depth
  // is wrong.
  for (int i = 0; i <= 16000; ++i) nested += "end\n";
  const auto inWorld = [](const std::string& object) {
    return "object World1: TGLWorld\n" + object + "end\n";
  };
  // Several of these numbers would turn into something else if converted unchecked. 4294967312 is
  // 2 to the power 32 plus 16, an ordinary cell width of 16 once cut to 32 bits; 2147483648 is one
  // more than a 32-bit int holds; 1e39 is an ordinary double but past the largest float.
  // 2147483647 does fit an int, so Sides and MaxParticles need limits of their own.
  const Hostile cases[] = {
      {"sixteen thousand nested objects", nested,
       "test.scene:65: D63: objects are nested more than 64 deep"},
      {"fire manager's particles", "object M: TGLFireFXManager\n  MaxParticles = 2147483647\nend\n",
       "test.scene:2: M.MaxParticles: 2147483647 particles are more than the 65536 the fire "
       "makes room for and draws each frame"},
      {"cell width past int", "object F: TGLBitmapFont\n  CharWidth = 4294967312\nend\n",
       "test.scene:2: F.CharWidth: the number 4294967312 is out of range (-2147483648 to "
       "2147483647)"},
      {"a timer's interval past int", "object T: TTimer\n  Interval = 2147483648\nend\n",
       "test.scene:2: T.Interval: the number 2147483648 is out of range (-2147483648 to "
       "2147483647)"},
      {"torus sides", inWorld("  object T: TGLTorus\n    Sides = 2147483647\n  end\n"),
       "test.scene:3: T.Sides: the number 2147483647 is out of range (3 to 1024)"},
      {"position past single precision",
       inWorld("  object C: TGLDummyCube\n    Position = (1e39, 0, 0)\n  end\n"),
       "test.scene:3: C.Position: the number 1e+39 is too large for single precision "
       "(3.40282e+38 at most)"},
      {"turn past single precision",
       inWorld("  object C: TGLDummyCube\n    TurnAngle = 1e39\n  end\n"),
       "test.scene:3: C.TurnAngle: the number 1e+39 is too large for single precision "
       "(3.40282e+38 at most)"},
      {"a string longer than any caption",
       inWorld("  object Text: TGLHUDText\n    Text = '" + std::string(70000, 'x') + "'\n  end\n"),
       "test.scene:3: Text.Text: a quoted string is longer than 65535 characters"},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LoadError(c.text), c.expected);
    EXPECT_EQ(form.ComponentCount(), 0);
  }
}

// The limits are the largest values accepted, not one below them.
TEST_F(LoadErrors, ValuesAtTheLimitsLoad) {
  // An empty message means that the load went through. 65536 and 1024 are the upper limits
  // themselves, 2147483647 is the largest 32-bit int, and 3.4e38 lies just under the
  // single-precision maximum of 3.40282e+38, tried with both signs.
  EXPECT_EQ(LoadError("object M: TGLFireFXManager\n  MaxParticles = 65536\nend\n"
                      "object F: TGLBitmapFont\n  CharWidth = 2147483647\n"
                      "  HSpace = 2147483647\n  GlyphsIntervalX = 2147483647\nend\n"
                      "object World1: TGLWorld\n  object T: TGLTorus\n    Sides = 1024\n"
                      "    Rings = 1024\n  end\n  object C: TGLDummyCube\n"
                      "    Position = (3.4e38, -3.4e38, 0)\n    TurnAngle = -3.4e38\n  end\nend\n"),
            "");
  // Reading the values back tells a limit that was stored from one that was accepted and then
  // clamped.
  EXPECT_EQ(Get<platform::TGLTorus>("T").Sides(), 1024);
  EXPECT_EQ(Get<text::TGLBitmapFont>("F").CharWidth(), 2147483647);
  EXPECT_EQ(Get<text::TGLBitmapFont>("F").HSpace(), 2147483647);
}
