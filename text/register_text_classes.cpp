/*
 * Makes four text classes known to a class registry, so that a scene description can create them
 * by name and set their properties. For each class, one function registers a name with a factory,
 * then attaches a setter to each property name under that same class name. When a property is set,
 * its lambda receives the object, the parsed value and the load context; the context converts the
 * value or reports it as a load failure, and the result goes to the object's own setter. The
 * lambdas capture nothing, so no state is shared between properties or objects.
 */
#include "text/register_text_classes.h"

#include <cmath>
#include <limits>
#include <string>

#include "text/bitmap_font.h"
#include "text/hud_objects.h"
#include "text/space_text.h"

namespace text {
namespace {

using platform::TLoadContext;
using platform::TPropertyValue;

// T must be constructible without arguments, because the create context is ignored; the HUD and
// space text classes allow this by defaulting their name to an empty one. The caller owns the
// object through the returned unique_ptr.
template <class T>
platform::TComponentFactory Factory() {
  return [](platform::TCreateContext&) { return std::make_unique<T>(); };
}

float AsFloat(TLoadContext& ctx, const TPropertyValue& v) {
  return static_cast<float>(ctx.AsFloat(v));
}

// A character code: a whole number from 0 to 255.
unsigned char AsCharCode(TLoadContext& ctx, double code) {
  // NaN is caught by the first test, since it never equals itself, and infinity by the range
  // tests. So 65 passes, while 65.5 (floor 65), -1 and 256 fail.
  if (code != std::floor(code) || code < 0 || code > 255) {
    ctx.Fail("character codes are whole numbers from 0 to 255, not " + std::to_string(code));
  }
  // Has to come after the range check: converting a double that does not fit an unsigned char is
  // undefined.
  return static_cast<unsigned char>(code);
}

void RegisterBitmapFont(platform::TClassRegistry& r) {
  using T = TGLBitmapFont;
  const std::string name = "TGLBitmapFont";
  r.RegisterClass(name, "", Factory<T>());
  r.Property<T>(name, "Glyphs", [](T& font, const TPropertyValue& v, TLoadContext& ctx) {
    // The text is used as a picture name only once the kind shows that it is one; a plain string
    // is refused.
    if (v.kind != TPropertyValue::kPicture) ctx.Fail("expected a picture 'name'");
    font.SetGlyphs(ctx.Picture(v.text));
  });
  r.Property<T>(name, "GlyphsIntervalX", [](T& font, const TPropertyValue& v, TLoadContext& ctx) {
    font.SetGlyphsIntervalX(ctx.AsInteger(v));
  });
  r.Property<T>(name, "GlyphsIntervalY", [](T& font, const TPropertyValue& v, TLoadContext& ctx) {
    font.SetGlyphsIntervalY(ctx.AsInteger(v));
  });
  r.Property<T>(name, "CharWidth", [](T& font, const TPropertyValue& v, TLoadContext& ctx) {
    font.SetCharWidth(ctx.AsInteger(v));
  });
  r.Property<T>(name, "CharHeight", [](T& font, const TPropertyValue& v, TLoadContext& ctx) {
    font.SetCharHeight(ctx.AsInteger(v));
  });
  r.Property<T>(name, "HSpace", [](T& font, const TPropertyValue& v, TLoadContext& ctx) {
    font.SetHSpace(ctx.AsInteger(v));
  });
  r.Property<T>(name, "VSpace", [](T& font, const TPropertyValue& v, TLoadContext& ctx) {
    font.SetVSpace(ctx.AsInteger(v));
  });
  r.Property<T>(name, "MagFilter", [](T& font, const TPropertyValue& v, TLoadContext& ctx) {
    // The number from AsEnum is cast straight to the enum with no mapping by name, so the list of
    // names must stay in step with the enum's values. The same holds for the other enum properties
    // below.
    font.SetMagFilter(
        static_cast<platform::TGLMagFilter>(ctx.AsEnum(v, {"maNearest", "maLinear"})));
  });
  r.Property<T>(name, "MinFilter", [](T& font, const TPropertyValue& v, TLoadContext& ctx) {
    font.SetMinFilter(static_cast<platform::TGLMinFilter>(
        ctx.AsEnum(v, {"miNearest", "miLinear", "miNearestMipmapNearest", "miLinearMipmapNearest",
                       "miNearestMipmapLinear", "miLinearMipmapLinear"})));
  });
  r.Property<T>(name, "GlyphsAlpha", [](T& font, const TPropertyValue& v, TLoadContext& ctx) {
    font.SetGlyphsAlpha(static_cast<TGLTextureImageAlpha>(ctx.AsEnum(
        v, {"tiaDefault", "tiaAlphaFromIntensity", "tiaSuperBlackTransparent", "tiaLuminance",
            "tiaLuminanceSqrt", "tiaOpaque", "tiaTopLeftPointColorTransparent",
            "tiaInverseLuminance", "tiaInverseLuminanceSqrt"})));
  });
  // (start code, stop code, start glyph): appends one range.
  r.Property<T>(name, "Ranges.Add", [](T& font, const TPropertyValue& v, TLoadContext& ctx) {
    // The size is tested before the elements are read, so the indices 0 to 2 below exist.
    if (v.kind != TPropertyValue::kTuple || v.tuple.size() != 3) {
      ctx.Fail("expected (start code, stop code, start glyph)");
    }
    const unsigned char start = AsCharCode(ctx, v.tuple[0]);
    const unsigned char stop = AsCharCode(ctx, v.tuple[1]);
    // Equal codes are allowed and give a range of one character: (65, 65, 0) passes, (57, 48, 0)
    // fails.
    if (stop < start) ctx.Fail("the stop code comes before the start code");
    // Tuple elements are floating point, so the glyph number is checked to be whole and to fit an
    // int before the cast below, which would otherwise be undefined.
    if (v.tuple[2] != std::floor(v.tuple[2]) || v.tuple[2] < 0 ||
        v.tuple[2] > std::numeric_limits<int>::max()) {
      ctx.Fail("the start glyph is a whole number from 0 up to " +
               std::to_string(std::numeric_limits<int>::max()));
    }
    font.Ranges().Add(start, stop, static_cast<int>(v.tuple[2]));
  });
}

void RegisterHUDText(platform::TClassRegistry& r) {
  using T = TGLHUDText;
  const std::string name = "TGLHUDText";
  // The second name repeats the C++ base class as a string, so it must be changed by hand if the
  // base changes.
  r.RegisterClass(name, "TGLImmaterialSceneObject", Factory<T>());
  r.Property<T>(name, "BitmapFont", [](T& hud, const TPropertyValue& v, TLoadContext& ctx) {
    // Asks for the base type TGLCustomBitmapFont, the type the text's own pointer has, rather than
    // TGLBitmapFont.
    hud.SetBitmapFont(ctx.AsComponent<TGLCustomBitmapFont>(v));
  });
  r.Property<T>(name, "Text", [](T& hud, const TPropertyValue& v, TLoadContext& ctx) {
    hud.SetText(ctx.AsString(v));
  });
  r.Property<T>(name, "Rotation", [](T& hud, const TPropertyValue& v, TLoadContext& ctx) {
    hud.SetRotation(AsFloat(ctx, v));
  });
  r.Property<T>(name, "Alignment", [](T& hud, const TPropertyValue& v, TLoadContext& ctx) {
    hud.SetAlignment(
        static_cast<TAlignment>(ctx.AsEnum(v, {"taLeftJustify", "taRightJustify", "taCenter"})));
  });
  r.Property<T>(name, "Layout", [](T& hud, const TPropertyValue& v, TLoadContext& ctx) {
    hud.SetLayout(static_cast<TGLTextLayout>(ctx.AsEnum(v, {"tlTop", "tlCenter", "tlBottom"})));
  });
  r.Property<T>(name, "ModulateColor", [](T& hud, const TPropertyValue& v, TLoadContext& ctx) {
    // ModulateColor() returns a reference, so the four components are written into the text's own
    // colour.
    hud.ModulateColor().SetColor(ctx.AsVector(v, 4));
  });
}

void RegisterHUDSprite(platform::TClassRegistry& r) {
  using T = TGLHUDSprite;
  const std::string name = "TGLHUDSprite";
  r.RegisterClass(name, "TGLSprite", Factory<T>());
  r.Property<T>(name, "XTiles", [](T& sprite, const TPropertyValue& v, TLoadContext& ctx) {
    sprite.SetXTiles(ctx.AsInteger(v));
  });
  r.Property<T>(name, "YTiles", [](T& sprite, const TPropertyValue& v, TLoadContext& ctx) {
    sprite.SetYTiles(ctx.AsInteger(v));
  });
}

void RegisterSpaceText(platform::TClassRegistry& r) {
  using T = TGLSpaceText;
  const std::string name = "TGLSpaceText";
  r.RegisterClass(name, "TGLCustomSceneObject", Factory<T>());
  r.Property<T>(name, "Extrusion", [](T& text, const TPropertyValue& v, TLoadContext& ctx) {
    const float extrusion = AsFloat(ctx, v);
    // Checked here because SetExtrusion treats a negative depth as a programming error, whereas in
    // a scene description it is bad input to report. 0 is accepted.
    if (extrusion < 0.0f) ctx.Fail("Extrusion must be >=0");
    text.SetExtrusion(extrusion);
  });
  r.Property<T>(name, "Font.Name", [](T& text, const TPropertyValue& v, TLoadContext& ctx) {
    // Changes the object's own font in place, so Font.Name and Font.Height can be set separately,
    // without assigning a whole font through SetFont.
    text.Font().SetName(ctx.AsString(v));
  });
  r.Property<T>(name, "Font.Height", [](T& text, const TPropertyValue& v, TLoadContext& ctx) {
    text.Font().SetHeight(ctx.AsInteger(v));
  });
  r.Property<T>(name, "Text", [](T& text, const TPropertyValue& v, TLoadContext& ctx) {
    text.SetText(ctx.AsString(v));
  });
  r.Property<T>(name, "AllowedDeviation", [](T& text, const TPropertyValue& v, TLoadContext& ctx) {
    // Needs no check like Extrusion's, as the setter takes negative values as 0.
    text.SetAllowedDeviation(AsFloat(ctx, v));
  });
  r.Property<T>(name, "CharacterRange", [](T& text, const TPropertyValue& v, TLoadContext& ctx) {
    // The names follow the declaration of TSpaceTextCharRange, so stcrAlphaNum is 0, stcrNumbers 1
    // and stcrAll 2.
    text.SetCharacterRange(static_cast<TSpaceTextCharRange>(
        ctx.AsEnum(v, {"stcrAlphaNum", "stcrNumbers", "stcrAll"})));
  });
  r.Property<T>(name, "AspectRatio", [](T& text, const TPropertyValue& v, TLoadContext& ctx) {
    text.SetAspectRatio(AsFloat(ctx, v));
  });
  r.Property<T>(name, "TextHeight", [](T& text, const TPropertyValue& v, TLoadContext& ctx) {
    text.SetTextHeight(AsFloat(ctx, v));
  });
  r.Property<T>(name, "Oblique", [](T& text, const TPropertyValue& v, TLoadContext& ctx) {
    text.SetOblique(AsFloat(ctx, v));
  });
  r.Property<T>(name, "Adjust.Horz", [](T& text, const TPropertyValue& v, TLoadContext& ctx) {
    // Sets only the horizontal half of the adjustment and leaves the vertical one as it is. The
    // names run in the enum's order, from haLeft at 0 to haFitIn at 5.
    text.Adjust().SetHorz(static_cast<TGLTextHorzAdjust>(
        ctx.AsEnum(v, {"haLeft", "haCenter", "haRight", "haAligned", "haCentrically", "haFitIn"})));
  });
  r.Property<T>(name, "Adjust.Vert", [](T& text, const TPropertyValue& v, TLoadContext& ctx) {
    text.Adjust().SetVert(static_cast<TGLTextVertAdjust>(
        ctx.AsEnum(v, {"vaTop", "vaCenter", "vaBottom", "vaBaseLine"})));
  });
}

}  // namespace

void RegisterTextClasses(platform::TClassRegistry& registry) {
  RegisterBitmapFont(registry);
  RegisterHUDText(registry);
  RegisterHUDSprite(registry);
  RegisterSpaceText(registry);
}

}  // namespace text
