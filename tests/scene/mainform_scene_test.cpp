// The intro's own scene as the program embeds it: every component and object where it
// belongs, with its settings, behaviours, effects, links and handlers, and records that
// are exactly what the program writes today.

#include <charconv>
#include <cmath>
#include <concepts>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "effects/behaviours.h"
#include "effects/blur.h"
#include "effects/fire_fx.h"
#include "effects/particle_fx_renderer.h"
#include "effects/particles.h"
#include "effects/point_light_pfx.h"
#include "effects/source_pfx_effect.h"
#include "emitter_record.h"
#include "load_fixture.h"
#include "setting_text.h"
#include "platform/cadencer.h"
#include "platform/camera.h"
#include "platform/dummy_cube.h"
#include "platform/freeform.h"
#include "platform/fullscreen_viewer.h"
#include "platform/resources.h"
#include "platform/sprite.h"
#include "platform/torus.h"
#include "platform/world.h"
#include "scene/record_writer.h"
#include "scene/scene_loader.h"
#include "scene/scene_parser.h"
#include "text/bitmap_font.h"
#include "text/hud_objects.h"
#include "text/space_text.h"

namespace {

using platform::TVector;
using scenetest::Text;
using scenetest::V;

// Adds a string overload beside the imported Text, putting quotes around the value. An empty
// string then shows as '' in a failure message, and the text '200' cannot be taken for the number
// 200. Expected strings in the settings table carry the same quotes, as in "'presents'".
std::string Text(const std::string& v) {
  return "'" + v + "'";
}
// Joins width and height so that one table row checks both. The result is a string, so SETTING
// quotes it through Text: a 651 by 512 image must be expected as "'651x512'", quotes included.
std::string Size(const platform::TGLTexture& t) {
  return std::to_string(t.ImageWidth()) + "x" + std::to_string(t.ImageHeight());
}
// Turns a missing link into "(none)", so an unset reference can be expected in the links table
// like a named one, as ShareSprites is, without a null being dereferenced.
std::string Name(const platform::TComponent* c) {
  return c ? c->Name() : "(none)";
}

// Loads the embedded form once per test, with recorders standing in for the program's event
// handlers. A test that runs the scene therefore sees the components' own work, with no handler
// changing settings behind its back; a handler that fires leaves its name in calls.
class MainForm : public scenetest::LoadFixture {
 protected:
  // The handler table has to be complete before the load at the end, because that is the call that
  // is given it. The names must match the ones used in the scene description.
  MainForm() {
    // Builds a recorder for events that pass just the sender. It keeps the raw name pointer, which
    // is sound because the callers below pass string literals. It also keeps this, so a handler
    // may be fired only while the fixture lives.
    const auto notify = [this](const char* name) {
      return platform::TNotifyEvent([this, name](platform::TObject*) { calls.push_back(name); });
    };
    // The same recorder for progress events; their two time values are dropped, so tests may pass
    // zeros.
    const auto progress = [this](const char* name) {
      return platform::TGLProgressEvent(
          [this, name](platform::TObject*, double, double) { calls.push_back(name); });
    };
    // The same recorder for particle events. Neither pointer is read, which lets a test fire the
    // event with nulls.
    const auto particle = [this](const char* name) {
      return effects::TGLParticleEvent(
          [this, name](platform::TObject*, platform::TGLBaseSceneObject*) {
            calls.push_back(name);
          });
    };
    handlers["Timer1Timer"] = notify("Timer1Timer");
    handlers["GLCadencer1Progress"] = progress("GLCadencer1Progress");
    handlers["Sprite1Progress"] = progress("Sprite1Progress");
    handlers["GLSprite2Progress"] = progress("GLSprite2Progress");
    handlers["GLParticles1ActivateParticle"] = particle("GLParticles1ActivateParticle");
    handlers["GLParticles2ActivateParticle"] = particle("GLParticles2ActivateParticle");
    // Written out on its own because one event has this shape. The key arrives by reference, so a
    // handler could change it; this one leaves it as it is.
    handlers["GLFullScreenViewer1KeyPress"] = platform::TKeyPressEvent(
        [this](platform::TObject*, char&) { calls.push_back("GLFullScreenViewer1KeyPress"); });
    // Loading happens in the constructor body, after calls has been built, so a handler that fired
    // during the load would already be recorded and would show up in BindsEveryEventToItsHandler.
    scene::LoadFormResource(form, "mainform", handlers, ctx);
  }

  // Reads the description from the source tree rather than from the program. Binary mode keeps the
  // bytes as they are on disk, which the byte comparison with the resource and the parser's source
  // offsets both rely on. If the file cannot be opened the result is an empty string, and the
  // tests that use it then fail on their comparisons.
  static std::string SourceText() {
    std::ifstream file(INTRO_SOURCE_DIR "/scene/mainform.scene", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // Names of the handlers that fired, in the order they fired, with repeats kept.
  std::vector<std::string> calls;
};

// Lists direct children in index order and does not descend, so a deeper level needs its own call
// with that child as the parent.
std::vector<std::string> ChildNames(const platform::TGLBaseSceneObject& parent) {
  std::vector<std::string> names;
  for (int i = 0; i < parent.Count(); ++i) names.push_back(parent.Children(i)->Name());
  return names;
}

// Guards against a resource built from an older description. The other tests look at the embedded
// copy or parse the file on disk, and their results agree with each other only while the two are
// identical.
TEST_F(MainForm, EmbedsTheCommittedDescription) {
  // The resource is a view of bytes, not a string, so it is copied into one below; a mismatch is
  // then printed as readable text.
  const std::span<const std::uint8_t> bytes = platform::LoadResource("mainform");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), SourceText());
}

TEST_F(MainForm, OwnsTheNonVisualComponentsInCreationOrder) {
  // The whole list is compared, so an extra, missing or reordered component fails. It also shows
  // that the scene objects are not listed here: they hang in the tree under World1, which is
  // itself in this list.
  std::vector<std::string> names;
  for (int i = 0; i < form.ComponentCount(); ++i) names.push_back(form.Components(i)->Name());
  EXPECT_EQ(names,
            (std::vector<std::string>{"Timer1", "World1", "GLCadencer1", "GLPointLightPFXManager1",
                                      "GLFireFXManager1", "GLFullScreenViewer1", "GLBitmapFont1"}));
}

TEST_F(MainForm, HoldsTheSceneTreeInDrawingOrder) {
  // The root object is not named in the description's tree checks; its children are the top level
  // of the scene.
  const auto& root = Get<platform::TGLWorld>("World1").Objects();
  EXPECT_EQ(ChildNames(root),
            (std::vector<std::string>{"GLHUDText2", "GLSprite1", "GLDummyCube1", "GLSpaceText2",
                                      "GLSpaceText1", "GLParticles1", "GLParticles2",
                                      "GLDummyCube2", "GLHUDText1", "GLTorus1", "GLCamera1"}));
  // One row per parent below the root. An empty list is a real check too: it says that the object
  // has no children.
  const struct {
    const char* parent;
    std::vector<std::string> children;
  } nested[] = {
      {"GLDummyCube1", {"GLBlur3", "GLParticleFXRenderer1", "GLFreeForm1"}},
      {"GLSpaceText1", {"GLBlur1"}},
      {"GLParticles1", {"Sprite1"}},
      {"GLParticles2", {"GLSprite2"}},
      {"GLDummyCube2", {"GLHUDSprite1"}},
      {"GLSprite1", {}},
      {"GLSpaceText2", {}},
      {"GLTorus1", {}},
  };
  // The trace adds the parent's name to a failure, since the comparison prints nothing but the two
  // lists of children.
  for (const auto& n : nested) {
    SCOPED_TRACE(n.parent);
    EXPECT_EQ(ChildNames(Get<platform::TGLBaseSceneObject>(n.parent)), n.children);
  }
  // Checked together with the order because the sorting mode decides how far the order in the tree
  // is also the order of drawing.
  EXPECT_EQ(Get<platform::TGLWorld>("World1").ObjectsSorting, platform::osRenderBlendedLast);
}

// One row of the settings table. Numbers, enums, vectors and strings are all reduced to text, so
// settings of unrelated classes fit in one array and are compared by one loop.
struct Setting {
  const char* object;
  // The source text of the expression. Together with the object's name it tells which row failed;
  // neither takes part in the comparison.
  const char* what;
  // Reads the value when called, not when the table is built, and takes the form as an argument,
  // so the row holds no reference to a component.
  std::function<std::string(platform::TForm&)> actual;
  std::string expected;
};

// Makes a row from a class, an object name and an expression that must call the component o. The
// expression is used twice, once as code and once spelled out for the failure message. The lambda
// captures nothing, so the object name has to be a literal and the expression may not use locals
// of the test. A comma in an argument is fine inside parentheses, as in V(0, 0, 0, 1), but would
// split the argument outside them.
#define SETTING(Class, object, expr, expected)                   \
  Setting {                                                      \
    object, #expr,                                               \
        [](platform::TForm& f) {                                 \
          [[maybe_unused]] auto& o = f.Component<Class>(object); \
          return Text(expr);                                     \
        },                                                       \
        expected                                                 \
  }

TEST_F(MainForm, GivesEveryComponentItsSettings) {
  using namespace platform;
  using namespace effects;
  using namespace text;
  // Enum rows put the expected constant through Text as well, so they hold whatever way Text
  // prints an enum. Vector rows give four parts, the last being 1 for positions and 0 for
  // directions and scales. The odd x of GLSpaceText1's Direction comes from its turn of 180
  // degrees: the sine of pi in single precision is about -8.74e-8, not 0. The two font ranges
  // overlap on purpose: 'A' is glyph 65 - 32 = 33, which is where the range starting at 97, 'a',
  // begins.
  const Setting settings[] = {
      SETTING(TTimer, "Timer1", o.Interval(), "200"),
      SETTING(TTimer, "Timer1", o.Enabled(), "True"),
      SETTING(TGLCadencer, "GLCadencer1", o.SleepLength, "1"),
      SETTING(TGLCadencer, "GLCadencer1", o.Enabled(), "True"),
      SETTING(TGLCadencer, "GLCadencer1", o.Mode(), Text(cmASAP)),
      SETTING(TGLCadencer, "GLCadencer1", o.TimeReference, Text(cmPerformanceCounter)),
      SETTING(TGLCadencer, "GLCadencer1", o.TimeMultiplier, "1"),

      SETTING(TGLPointLightPFXManager, "GLPointLightPFXManager1", o.Friction, "1"),
      SETTING(TGLPointLightPFXManager, "GLPointLightPFXManager1", o.ColorMode(), Text(scmFade)),
      SETTING(TGLPointLightPFXManager, "GLPointLightPFXManager1", o.ParticleSize, "1"),
      SETTING(TGLPointLightPFXManager, "GLPointLightPFXManager1", o.ColorInner(), V(0, 0, 0, 1)),
      SETTING(TGLPointLightPFXManager, "GLPointLightPFXManager1", o.ColorOuter(), V(0, 0, 0, 1)),
      SETTING(TGLPointLightPFXManager, "GLPointLightPFXManager1", o.LifeColors().Count(), "1"),
      SETTING(TGLPointLightPFXManager, "GLPointLightPFXManager1",
              o.LifeColors().Items(0).LifeTime(), "3"),
      SETTING(TGLPointLightPFXManager, "GLPointLightPFXManager1",
              o.LifeColors().Items(0).SizeScale(), "1"),
      SETTING(TGLPointLightPFXManager, "GLPointLightPFXManager1",
              o.LifeColors().Items(0).ColorInner(), V(0, 0, 0, 0)),
      SETTING(TGLPointLightPFXManager, "GLPointLightPFXManager1", o.TexMapSize(), "5"),
      SETTING(TGLPointLightPFXManager, "GLPointLightPFXManager1", o.AspectRatio(), "1"),
      SETTING(TGLPointLightPFXManager, "GLPointLightPFXManager1", o.Rotation(), "0"),
      SETTING(TGLPointLightPFXManager, "GLPointLightPFXManager1", o.BlendingMode(),
              Text(bmAdditive)),
      SETTING(TGLPointLightPFXManager, "GLPointLightPFXManager1", o.Acceleration(), V(0, 0, 0, 0)),
      SETTING(TGLPointLightPFXManager, "GLPointLightPFXManager1", o.Tag, "0"),

      SETTING(TGLFireFXManager, "GLFireFXManager1", o.FireDensity, "1"),
      SETTING(TGLFireFXManager, "GLFireFXManager1", o.FireEvaporation, "0.86"),
      SETTING(TGLFireFXManager, "GLFireFXManager1", o.FireCrown, "1"),
      SETTING(TGLFireFXManager, "GLFireFXManager1", o.FireRadius, "1"),
      SETTING(TGLFireFXManager, "GLFireFXManager1", o.Disabled, "True"),
      SETTING(TGLFireFXManager, "GLFireFXManager1", o.Paused, "False"),
      SETTING(TGLFireFXManager, "GLFireFXManager1", o.ParticleInterval, "0.1"),
      SETTING(TGLFireFXManager, "GLFireFXManager1", o.UseInterval, "True"),
      SETTING(TGLFireFXManager, "GLFireFXManager1", o.MaxParticles(), "256"),
      SETTING(TGLFireFXManager, "GLFireFXManager1", o.ParticleSize, "1"),
      SETTING(TGLFireFXManager, "GLFireFXManager1", o.ParticleLife, "3"),
      SETTING(TGLFireFXManager, "GLFireFXManager1", o.FireBurst, "0"),
      SETTING(TGLFireFXManager, "GLFireFXManager1", o.FireDir(), V(0, 0.5f, 0, 0)),
      SETTING(TGLFireFXManager, "GLFireFXManager1", o.InitialDir(), V(0, 1, 0, 0)),
      SETTING(TGLFireFXManager, "GLFireFXManager1", o.InnerColor(), V(1, 1, 0, 1)),
      SETTING(TGLFireFXManager, "GLFireFXManager1", o.OuterColor(), V(1, 0.5f, 0, 1)),
      SETTING(TGLFireFXManager, "GLFireFXManager1", o.NoZWrite, "True"),

      SETTING(TGLFullScreenViewer, "GLFullScreenViewer1", o.Width(), "800"),
      SETTING(TGLFullScreenViewer, "GLFullScreenViewer1", o.Height(), "600"),
      SETTING(TGLFullScreenViewer, "GLFullScreenViewer1", o.Buffer().BackgroundColor,
              V(0, 0, 0, 1)),
      SETTING(TGLFullScreenViewer, "GLFullScreenViewer1", o.Buffer().DepthTest(), "False"),
      SETTING(TGLFullScreenViewer, "GLFullScreenViewer1", o.RefreshRate, "0"),
      SETTING(TGLFullScreenViewer, "GLFullScreenViewer1", o.StayOnTop, "False"),
      SETTING(TGLFullScreenViewer, "GLFullScreenViewer1", o.VSync, Text(vsmSync)),

      SETTING(TGLBitmapFont, "GLBitmapFont1", o.GlyphsIntervalX(), "1"),
      SETTING(TGLBitmapFont, "GLBitmapFont1", o.GlyphsIntervalY(), "1"),
      SETTING(TGLBitmapFont, "GLBitmapFont1", o.CharWidth(), "31"),
      SETTING(TGLBitmapFont, "GLBitmapFont1", o.CharHeight(), "27"),
      SETTING(TGLBitmapFont, "GLBitmapFont1", o.Ranges().Count(), "2"),
      SETTING(TGLBitmapFont, "GLBitmapFont1", o.Ranges().Items(0).StartASCII(), "32"),
      SETTING(TGLBitmapFont, "GLBitmapFont1", o.Ranges().Items(0).StopASCII(), "90"),
      SETTING(TGLBitmapFont, "GLBitmapFont1", o.Ranges().Items(0).StartGlyphIdx(), "0"),
      SETTING(TGLBitmapFont, "GLBitmapFont1", o.Ranges().Items(1).StartASCII(), "97"),
      SETTING(TGLBitmapFont, "GLBitmapFont1", o.Ranges().Items(1).StopASCII(), "122"),
      SETTING(TGLBitmapFont, "GLBitmapFont1", o.Ranges().Items(1).StartGlyphIdx(), "33"),
      SETTING(TGLBitmapFont, "GLBitmapFont1", o.Glyphs()->Width, "320"),
      SETTING(TGLBitmapFont, "GLBitmapFont1", o.Glyphs()->Height, "176"),

      SETTING(TGLHUDText, "GLHUDText2", o.Visible(), "False"),
      SETTING(TGLHUDText, "GLHUDText2", o.Text(), "'presents'"),
      SETTING(TGLHUDText, "GLHUDText2", o.Alignment(), Text(taCenter)),
      SETTING(TGLHUDText, "GLHUDText2", o.Layout(), Text(tlCenter)),

      SETTING(TGLSprite, "GLSprite1", o.Material().FrontProperties().Emission(), V(1, 1, 0, 1)),
      SETTING(TGLSprite, "GLSprite1", o.Material().BlendingMode(), Text(bmModulate)),
      SETTING(TGLSprite, "GLSprite1", Size(o.Material().Texture()), "'651x512'"),
      SETTING(TGLSprite, "GLSprite1", o.Material().Texture().ImageGamma(), "2"),
      SETTING(TGLSprite, "GLSprite1", o.Material().Texture().TextureMode(), Text(tmModulate)),
      SETTING(TGLSprite, "GLSprite1", o.Material().Texture().Disabled(), "False"),
      SETTING(TGLSprite, "GLSprite1", o.Width(), "7"),
      SETTING(TGLSprite, "GLSprite1", o.Height(), "6.5"),
      SETTING(TGLSprite, "GLSprite1", o.NoZWrite(), "False"),
      SETTING(TGLSprite, "GLSprite1", o.MirrorU(), "False"),
      SETTING(TGLSprite, "GLSprite1", o.MirrorV(), "False"),
      SETTING(TGLSprite, "GLSprite1", o.Visible(), "True"),

      SETTING(TGLDummyCube, "GLDummyCube1", o.CubeSize(), "1"),
      SETTING(TGLDummyCube, "GLDummyCube1", o.VisibleAtRunTime(), "False"),

      SETTING(TGLBlur, "GLBlur3", o.Material().FrontProperties().Diffuse(),
              V(1, 0.2f, 0.2f, 0.99f)),
      SETTING(TGLBlur, "GLBlur3", o.Material().BlendingMode(), Text(bmTransparency)),
      SETTING(TGLBlur, "GLBlur3", o.Material().MaterialOptions(), Text(int(moNoLighting))),
      SETTING(TGLBlur, "GLBlur3", o.Material().Texture().TextureMode(), Text(tmModulate)),
      SETTING(TGLBlur, "GLBlur3", o.Material().Texture().Disabled(), "False"),
      SETTING(TGLBlur, "GLBlur3", Size(o.Material().Texture()), "'256x256'"),
      SETTING(TGLBlur, "GLBlur3", o.Visible(), "False"),
      SETTING(TGLBlur, "GLBlur3", o.Width(), "16"),
      SETTING(TGLBlur, "GLBlur3", o.Height(), "16"),
      SETTING(TGLBlur, "GLBlur3", o.NoZWrite(), "False"),
      SETTING(TGLBlur, "GLBlur3", o.BlurDeltaTime, "0.02"),
      SETTING(TGLBlur, "GLBlur3", o.BlurLeft, "0.02"),
      SETTING(TGLBlur, "GLBlur3", o.BlurTop, "0.04"),
      SETTING(TGLBlur, "GLBlur3", o.BlurRight, "0.02"),
      SETTING(TGLBlur, "GLBlur3", o.BlurBottom, "0.04"),
      SETTING(TGLBlur, "GLBlur3", o.RenderWidth(), "256"),
      SETTING(TGLBlur, "GLBlur3", o.RenderHeight(), "256"),

      SETTING(TGLParticleFXRenderer, "GLParticleFXRenderer1", o.ZWrite(), "False"),
      SETTING(TGLParticleFXRenderer, "GLParticleFXRenderer1", o.ZTest(), "True"),
      SETTING(TGLParticleFXRenderer, "GLParticleFXRenderer1", o.ZCull(), "True"),
      SETTING(TGLParticleFXRenderer, "GLParticleFXRenderer1", o.ZSortAccuracy(), Text(saHigh)),
      SETTING(TGLParticleFXRenderer, "GLParticleFXRenderer1", o.ZMaxDistance(), "0"),
      SETTING(TGLParticleFXRenderer, "GLParticleFXRenderer1", o.BlendingMode(), Text(bmAdditive)),

      SETTING(TGLFreeForm, "GLFreeForm1", o.Material().BlendingMode(), Text(bmTransparency)),
      SETTING(TGLFreeForm, "GLFreeForm1", Size(o.Material().Texture()), "'256x512'"),
      SETTING(TGLFreeForm, "GLFreeForm1", o.Material().Texture().Disabled(), "True"),
      SETTING(TGLFreeForm, "GLFreeForm1", o.Visible(), "False"),
      SETTING(TGLFreeForm, "GLFreeForm1", o.Scale(), V(1, 1, 1, 0)),

      SETTING(TGLSpaceText, "GLSpaceText2", o.Material().FrontProperties().Ambient(),
              V(0, 1, 0.498f, 1)),
      SETTING(TGLSpaceText, "GLSpaceText2", o.Font().Name(), "'Times New Roman'"),
      SETTING(TGLSpaceText, "GLSpaceText2", o.Font().Height(), "-11"),
      SETTING(TGLSpaceText, "GLSpaceText2", o.Adjust().Horz(), Text(haCenter)),
      SETTING(TGLSpaceText, "GLSpaceText2", o.Adjust().Vert(), Text(vaCenter)),
      SETTING(TGLSpaceText, "GLSpaceText2", o.Text(), "''"),
      SETTING(TGLSpaceText, "GLSpaceText2", o.Visible(), "True"),

      SETTING(TGLSpaceText, "GLSpaceText1", o.Material().FrontProperties().Ambient(),
              V(1, 0.25f, 0, 1)),
      SETTING(TGLSpaceText, "GLSpaceText1", o.Material().BlendingMode(), Text(bmTransparency)),
      SETTING(TGLSpaceText, "GLSpaceText1", o.Direction(), V(-8.74e-8f, 0, -1, 0)),
      SETTING(TGLSpaceText, "GLSpaceText1", o.Up(), V(0, 1, 0, 0)),
      SETTING(TGLSpaceText, "GLSpaceText1", o.Scale(), V(3, 3, 3, 0)),
      SETTING(TGLSpaceText, "GLSpaceText1", o.TurnAngle(), "180"),
      SETTING(TGLSpaceText, "GLSpaceText1", o.Extrusion(), "0.1"),
      SETTING(TGLSpaceText, "GLSpaceText1", o.Font().Name(), "'Impact'"),
      SETTING(TGLSpaceText, "GLSpaceText1", o.Font().Height(), "-11"),
      SETTING(TGLSpaceText, "GLSpaceText1", o.Text(), "'Vantul'"),
      SETTING(TGLSpaceText, "GLSpaceText1", o.Adjust().Horz(), Text(haCenter)),
      SETTING(TGLSpaceText, "GLSpaceText1", o.Adjust().Vert(), Text(vaCenter)),

      SETTING(TGLBlur, "GLBlur1", o.Material().FrontProperties().Diffuse(),
              V(0.95f, 0.95f, 0.95f, 0.98f)),
      SETTING(TGLBlur, "GLBlur1", o.Material().BlendingMode(), Text(bmAdditive)),
      SETTING(TGLBlur, "GLBlur1", o.Material().MaterialOptions(), Text(int(moNoLighting))),
      SETTING(TGLBlur, "GLBlur1", o.Material().Texture().TextureMode(), Text(tmModulate)),
      SETTING(TGLBlur, "GLBlur1", o.Material().Texture().Disabled(), "False"),
      SETTING(TGLBlur, "GLBlur1", o.Visible(), "True"),
      SETTING(TGLBlur, "GLBlur1", o.Width(), "16"),
      SETTING(TGLBlur, "GLBlur1", o.Height(), "16"),
      SETTING(TGLBlur, "GLBlur1", o.NoZWrite(), "False"),
      SETTING(TGLBlur, "GLBlur1", o.BlurDeltaTime, "0.02"),
      SETTING(TGLBlur, "GLBlur1", o.BlurLeft, "0.01"),
      SETTING(TGLBlur, "GLBlur1", o.BlurTop, "0.01"),
      SETTING(TGLBlur, "GLBlur1", o.BlurRight, "0.01"),
      SETTING(TGLBlur, "GLBlur1", o.BlurBottom, "0.01"),
      SETTING(TGLBlur, "GLBlur1", o.RenderWidth(), "256"),
      SETTING(TGLBlur, "GLBlur1", o.RenderHeight(), "256"),

      SETTING(TGLParticles, "GLParticles1", o.ObjectsSorting(), Text(osNone)),
      SETTING(TGLParticles, "GLParticles1", o.Scale(), V(2, 2, 2, 0)),
      SETTING(TGLParticles, "GLParticles1", o.CubeSize(), "1"),
      SETTING(TGLParticles, "GLParticles1", o.VisibleAtRunTime(), "False"),
      SETTING(TGLParticles, "GLParticles1", o.ParticlePoolSize(), "0"),
      SETTING(TGLParticles, "GLParticles2", o.ObjectsSorting(), Text(osNone)),
      SETTING(TGLParticles, "GLParticles2", o.Scale(), V(2, 2, 2, 0)),
      SETTING(TGLParticles, "GLParticles2", o.CubeSize(), "1"),
      SETTING(TGLParticles, "GLParticles2", o.ParticlePoolSize(), "0"),

      SETTING(TGLSprite, "Sprite1", o.Material().FrontProperties().Ambient(), V(0, 0, 0, 1)),
      SETTING(TGLSprite, "Sprite1", o.Material().FrontProperties().Diffuse(), V(0, 0, 0, 1)),
      SETTING(TGLSprite, "Sprite1", o.Material().BlendingMode(), Text(bmAdditive)),
      SETTING(TGLSprite, "Sprite1", Size(o.Material().Texture()), "'128x128'"),
      SETTING(TGLSprite, "Sprite1", o.Material().Texture().ImageGamma(), "1"),
      SETTING(TGLSprite, "Sprite1", o.Material().Texture().TextureMode(), Text(tmModulate)),
      SETTING(TGLSprite, "Sprite1", o.Material().Texture().TextureFormat(), Text(tfIntensity)),
      SETTING(TGLSprite, "Sprite1", o.Material().Texture().Compression(), Text(tcDefault)),
      SETTING(TGLSprite, "Sprite1", o.Material().Texture().MappingTCoordinates(), V(0, 1, 0, 0)),
      SETTING(TGLSprite, "Sprite1", o.Material().Texture().Disabled(), "False"),
      SETTING(TGLSprite, "Sprite1", o.Up(), V(0, 1, 0, 0)),
      SETTING(TGLSprite, "Sprite1", o.Width(), "1"),
      SETTING(TGLSprite, "Sprite1", o.Height(), "1"),
      SETTING(TGLSprite, "Sprite1", o.NoZWrite(), "False"),
      SETTING(TGLSprite, "Sprite1", o.MirrorU(), "False"),
      SETTING(TGLSprite, "Sprite1", o.MirrorV(), "False"),

      SETTING(TGLSprite, "GLSprite2", o.Material().FrontProperties().Ambient(), V(0, 0, 0, 1)),
      SETTING(TGLSprite, "GLSprite2", o.Material().FrontProperties().Diffuse(), V(0, 0, 0, 1)),
      SETTING(TGLSprite, "GLSprite2", o.Material().BlendingMode(), Text(bmAdditive)),
      SETTING(TGLSprite, "GLSprite2", Size(o.Material().Texture()), "'128x128'"),
      SETTING(TGLSprite, "GLSprite2", o.Material().Texture().ImageGamma(), "2"),
      SETTING(TGLSprite, "GLSprite2", o.Material().Texture().TextureMode(), Text(tmModulate)),
      SETTING(TGLSprite, "GLSprite2", o.Material().Texture().TextureFormat(), Text(tfDefault)),
      SETTING(TGLSprite, "GLSprite2", o.Material().Texture().Compression(), Text(tcHighSpeed)),
      SETTING(TGLSprite, "GLSprite2", o.Material().Texture().MappingTCoordinates(), V(0, 1, 0, 0)),
      SETTING(TGLSprite, "GLSprite2", o.Material().Texture().Disabled(), "False"),
      SETTING(TGLSprite, "GLSprite2", o.Width(), "1"),
      SETTING(TGLSprite, "GLSprite2", o.Height(), "1"),
      SETTING(TGLSprite, "GLSprite2", o.NoZWrite(), "False"),

      SETTING(TGLDummyCube, "GLDummyCube2", o.CubeSize(), "1"),
      SETTING(TGLHUDSprite, "GLHUDSprite1", o.Material().BlendingMode(), Text(bmModulate)),
      SETTING(TGLHUDSprite, "GLHUDSprite1", Size(o.Material().Texture()), "'1024x768'"),
      SETTING(TGLHUDSprite, "GLHUDSprite1", o.Material().Texture().Disabled(), "False"),
      SETTING(TGLHUDSprite, "GLHUDSprite1", o.Visible(), "False"),
      SETTING(TGLHUDSprite, "GLHUDSprite1", o.Width(), "639"),
      SETTING(TGLHUDSprite, "GLHUDSprite1", o.Height(), "131"),
      SETTING(TGLHUDSprite, "GLHUDSprite1", o.NoZWrite(), "False"),

      SETTING(TGLHUDText, "GLHUDText1", o.Visible(), "False"),
      SETTING(TGLHUDText, "GLHUDText1", o.Alignment(), Text(taLeftJustify)),
      SETTING(TGLHUDText, "GLHUDText1", o.Layout(), Text(tlTop)),
      SETTING(TGLHUDText, "GLHUDText1", o.Position(), V(0, 0, 0, 1)),
      SETTING(TGLHUDText, "GLHUDText1", o.Text(), "''"),

      SETTING(TGLTorus, "GLTorus1", o.Material().FrontProperties().Ambient(), V(0, 0, 0, 0)),
      SETTING(TGLTorus, "GLTorus1", o.Material().FrontProperties().Emission(),
              V(0.6f, 0.6f, 0.6f, 1)),
      SETTING(TGLTorus, "GLTorus1", o.Material().BlendingMode(), Text(bmAdditive)),
      SETTING(TGLTorus, "GLTorus1", Size(o.Material().Texture()), "'574x86'"),
      SETTING(TGLTorus, "GLTorus1", o.Material().Texture().TextureMode(), Text(tmBlend)),
      SETTING(TGLTorus, "GLTorus1", o.Material().Texture().MappingMode(), Text(tmmSphere)),
      SETTING(TGLTorus, "GLTorus1", o.Material().Texture().Disabled(), "False"),
      SETTING(TGLTorus, "GLTorus1", o.Direction(), V(0, 0, 1, 0)),
      SETTING(TGLTorus, "GLTorus1", o.Position(), V(3, 0, 0, 1)),
      SETTING(TGLTorus, "GLTorus1", o.Scale(), V(3, 3, 3, 0)),
      SETTING(TGLTorus, "GLTorus1", o.Visible(), "False"),
      SETTING(TGLTorus, "GLTorus1", o.MajorRadius(), "0.4"),
      SETTING(TGLTorus, "GLTorus1", o.MinorRadius(), "0.1"),
      SETTING(TGLTorus, "GLTorus1", o.Rings(), "25"),
      SETTING(TGLTorus, "GLTorus1", o.Sides(), "15"),

      SETTING(TGLCamera, "GLCamera1", o.DepthOfView(), "100"),
      SETTING(TGLCamera, "GLCamera1", o.FocalLength(), "50"),
      SETTING(TGLCamera, "GLCamera1", o.Position(), V(15, 0, 0, 1)),
      SETTING(TGLCamera, "GLCamera1", o.NearPlaneBias, "1"),
      SETTING(TGLCamera, "GLCamera1", o.SceneScale, "1"),
  };
  // EXPECT rather than ASSERT, so one wrong setting does not hide the rows after it.
  for (const Setting& s : settings) {
    // The message is needed because the two texts alone, such as "True" and "False", would not
    // tell which row they belong to.
    EXPECT_EQ(s.actual(form), s.expected) << s.object << ": " << s.what;
  }
}

// A link is stored by name in the description and becomes a pointer on loading. The table checks
// that each listed pointer leads to the component of the expected name; the last two checks look
// at the lists on the other side of the links.
TEST_F(MainForm, LinksComponentsByName) {
  using namespace platform;
  using namespace effects;
  using namespace text;
  // The links of an effect sit on the effect, which has no name to look up, so it is reached
  // through the object that owns it. The cast gives null if the effect is of another class.
  auto* emitter =
      dynamic_cast<TGLSourcePFXEffect*>(Get<TGLBaseSceneObject>("GLSpaceText2").Effects()[0]);
  auto* fire = dynamic_cast<TGLBFireFX*>(Get<TGLBaseSceneObject>("GLSpaceText1").Effects()[0]);
  // These must stop the test: the table below dereferences both pointers while it is being built.
  ASSERT_NE(emitter, nullptr);
  ASSERT_NE(fire, nullptr);
  // Pointers to different classes are converted to the common component base here, so one loop can
  // ask them for their names.
  const struct {
    const char* link;
    const TComponent* actual;
    const char* expected;
  } links[] = {
      {"GLCamera1.TargetObject", Get<TGLCamera>("GLCamera1").TargetObject(), "GLParticles1"},
      {"GLCadencer1.Scene", Get<TGLCadencer>("GLCadencer1").Scene(), "World1"},
      {"GLPointLightPFXManager1.Cadencer",
       Get<TGLPointLightPFXManager>("GLPointLightPFXManager1").Cadencer(), "GLCadencer1"},
      {"GLPointLightPFXManager1.Renderer",
       Get<TGLPointLightPFXManager>("GLPointLightPFXManager1").Renderer(), "GLParticleFXRenderer1"},
      {"GLPointLightPFXManager1.ShareSprites",
       Get<TGLPointLightPFXManager>("GLPointLightPFXManager1").ShareSprites(), "(none)"},
      {"GLFireFXManager1.Cadencer", Get<TGLFireFXManager>("GLFireFXManager1").Cadencer(),
       "GLCadencer1"},
      {"GLFireFXManager1.Reference", Get<TGLFireFXManager>("GLFireFXManager1").Reference(),
       "GLSpaceText2"},
      {"GLFullScreenViewer1.Camera", Get<TGLFullScreenViewer>("GLFullScreenViewer1").Camera(),
       "GLCamera1"},
      {"GLHUDText2.BitmapFont", Get<TGLHUDText>("GLHUDText2").BitmapFont(), "GLBitmapFont1"},
      {"GLHUDText1.BitmapFont", Get<TGLHUDText>("GLHUDText1").BitmapFont(), "GLBitmapFont1"},
      {"GLSpaceText2.Effects[0].Manager", emitter->Manager, "GLPointLightPFXManager1"},
      {"GLSpaceText1.Effects[0].Manager", fire->Manager(), "GLFireFXManager1"},
  };
  // Compares names, not addresses, so a failure says where the link leads instead.
  for (const auto& l : links) EXPECT_EQ(Name(l.actual), l.expected) << l.link;
  // The table has shown that the manager points to the renderer; this shows that the renderer
  // knows the manager in return. The whole vector is compared by address, so a second manager or a
  // duplicate entry fails as well.
  EXPECT_EQ(
      Get<TGLParticleFXRenderer>("GLParticleFXRenderer1").Managers(),
      std::vector<TGLParticleFXManager*>{&Get<TGLPointLightPFXManager>("GLPointLightPFXManager1")});
  // The fire effect must have registered itself with its manager, once, and no other effect may
  // have. Comparing with the pointer taken above ties the entry to the effect on GLSpaceText1.
  EXPECT_EQ(Get<TGLFireFXManager>("GLFireFXManager1").Clients(), std::vector<TGLBFireFX*>{fire});
}

// Fires the events by hand and reads back which recorder answered. Since each recorder stores its
// own name, two swapped handlers of the same type are found too, such as those of the two sprites.
TEST_F(MainForm, BindsEveryEventToItsHandler) {
  using namespace platform;
  // A variable, because the key event takes its character by reference and a literal could not be
  // bound to it.
  char key = 'x';
  // Null senders and zero times are enough here and below, since the recorders ignore their
  // arguments.
  Get<TTimer>("Timer1").OnTimer(nullptr);
  Get<TGLCadencer>("GLCadencer1").OnProgress(nullptr, 0, 0);
  Get<TGLSprite>("Sprite1").OnProgress(nullptr, 0, 0);
  Get<TGLSprite>("GLSprite2").OnProgress(nullptr, 0, 0);
  Get<effects::TGLParticles>("GLParticles1").OnActivateParticle(nullptr, nullptr);
  Get<effects::TGLParticles>("GLParticles2").OnActivateParticle(nullptr, nullptr);
  Get<TGLFullScreenViewer>("GLFullScreenViewer1").OnKeyPress(nullptr, key);
  // The order is that of the calls above. Comparing the complete list also proves that no handler
  // fired during loading and that none fired twice.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "Timer1Timer", "GLCadencer1Progress", "Sprite1Progress", "GLSprite2Progress",
                       "GLParticles1ActivateParticle", "GLParticles2ActivateParticle",
                       "GLFullScreenViewer1KeyPress"}));
  // Nothing else carries a handler.
  EXPECT_FALSE(Get<TGLSprite>("GLSprite1").OnProgress);
  // Of the three particle events, activation is the one with a handler; creating and killing a
  // particle must stay unbound.
  EXPECT_FALSE(Get<effects::TGLParticles>("GLParticles1").OnCreateParticle);
  EXPECT_FALSE(Get<effects::TGLParticles>("GLParticles1").OnKillParticle);
}

// Six objects carry an inertia and GLSprite1 an acceleration. The eleven names at the end are the
// rest of the tree, so together the eighteen scene objects are covered and a behaviour added to
// any of them fails.
TEST_F(MainForm, GivesSevenObjectsOneBehaviourEach) {
  using namespace platform;
  // Just the fields that differ between the six; mass, translation and the damping values are the
  // same for all and are checked in the loop. The two fountains are the ones with damping switched
  // off.
  const struct {
    const char* object;
    float turn, roll, pitch;
    bool damping;
  } inertias[] = {
      {"GLFreeForm1", 20, 20, 10, true}, {"GLSpaceText2", -40, 0, 0, true},
      {"GLSpaceText1", 40, 0, 0, true},  {"GLParticles1", 30, 0, 0, false},
      {"GLParticles2", 30, 0, 0, false}, {"GLTorus1", -40, 10, 14, true},
  };
  for (const auto& expected : inertias) {
    SCOPED_TRACE(expected.object);
    const TGLBehaviours& list = Get<TGLBaseSceneObject>(expected.object).Behaviours();
    // Must come before the index below, which needs an item to exist. It also rules out a second
    // behaviour of whatever class. As an ASSERT it ends the test, so the objects after a failing
    // one are not checked in that run.
    ASSERT_EQ(list.Count(), 1);
    auto* inertia = dynamic_cast<effects::TGLBInertia*>(list[0]);
    ASSERT_NE(inertia, nullptr);
    // Exact comparison is right for these floats: they are loaded, not computed, and small whole
    // numbers have an exact float form.
    EXPECT_EQ(inertia->Mass, 1.0f);
    EXPECT_EQ(inertia->TranslationSpeed().AsVector(), TVector(0.0f));
    EXPECT_EQ(inertia->TurnSpeed, expected.turn);
    EXPECT_EQ(inertia->RollSpeed, expected.roll);
    EXPECT_EQ(inertia->PitchSpeed, expected.pitch);
    EXPECT_EQ(inertia->DampingEnabled, expected.damping);
    // Compared with freshly built dampings, so the test follows the class defaults instead of
    // repeating them. DampingEnabled being true does not mean that other coefficients were set.
    EXPECT_EQ(inertia->TranslationDamping(), effects::TGLDamping());
    EXPECT_EQ(inertia->RotationDamping(), effects::TGLDamping());
  }
  // GLSprite1 stands apart from the table because its behaviour is of another class with other
  // fields.
  const TGLBehaviours& sprite = Get<TGLBaseSceneObject>("GLSprite1").Behaviours();
  ASSERT_EQ(sprite.Count(), 1);
  auto* acceleration = dynamic_cast<effects::TGLBAcceleration*>(sprite[0]);
  ASSERT_NE(acceleration, nullptr);
  // The acceleration is present but zero.
  EXPECT_EQ(acceleration->Acceleration().AsVector(), TVector(0.0f));

  // These have neither behaviours nor effects. The object's name is streamed into the message,
  // since the counts alone would not tell which one failed.
  for (const char* plain :
       {"GLHUDText2", "GLDummyCube1", "GLBlur3", "GLParticleFXRenderer1", "GLBlur1", "Sprite1",
        "GLSprite2", "GLDummyCube2", "GLHUDSprite1", "GLHUDText1", "GLCamera1"}) {
    EXPECT_EQ(Get<TGLBaseSceneObject>(plain).Behaviours().Count(), 0) << plain;
    EXPECT_EQ(Get<TGLBaseSceneObject>(plain).Effects().Count(), 0) << plain;
  }
}

// Covers the two objects with effects. For the emitter the settings are compared in full; for the
// fire just the class matters here, as its link to the manager is checked in
// LinksComponentsByName.
TEST_F(MainForm, GivesTheSecondTextItsEmitterAndTheTitleItsFire) {
  using namespace platform;
  const TGLObjectEffects& emitters = Get<TGLBaseSceneObject>("GLSpaceText2").Effects();
  ASSERT_EQ(emitters.Count(), 1);
  // The emitter is then turned into a plain record and compared as text with a record that names
  // four fields. Fields left out take the record's defaults, so a stray value in one of those
  // fails too.
  auto* emitter = dynamic_cast<effects::TGLSourcePFXEffect*>(emitters[0]);
  ASSERT_NE(emitter, nullptr);
  // The rest at the defaults.
  EXPECT_EQ(Text(scenetest::RecordOf(*emitter)),
            Text(scenetest::TEmitterRecord{.PositionDispersion = 2.0f,
                                           .ParticleInterval = 0.1f,
                                           .DisabledIfOwnerInvisible = true,
                                           .PositionMode = effects::spmRelative}));

  // The burning title is GLSpaceText1; GLSpaceText2, the one with the emitter, has an empty text.
  const TGLObjectEffects& fires = Get<TGLBaseSceneObject>("GLSpaceText1").Effects();
  ASSERT_EQ(fires.Count(), 1);
  EXPECT_NE(dynamic_cast<effects::TGLBFireFX*>(fires[0]), nullptr);
}

// Runs the loaded scene on the fixture's clock, first with the text hidden and then shown. The
// recorded handlers change nothing, so the particles come from the emitter's and the manager's
// settings alone.
TEST_F(MainForm, EmitsPointLightsAroundTheSecondTextWhileItIsShownAndEmitsThemBlack) {
  using namespace platform;
  auto& cadencer = Get<TGLCadencer>("GLCadencer1");
  auto& manager = Get<effects::TGLPointLightPFXManager>("GLPointLightPFXManager1");
  auto& anchor = Get<TGLBaseSceneObject>("GLSpaceText2");
  // The clock has to move before Progress is called, or the cadencer would find that no time has
  // passed. A step of 0.02 s is a fifth of the emitter's interval, so a second takes about 50
  // steps and emissions are spread over them instead of arriving in one burst.
  const auto run = [&](double seconds) {
    for (double t = 0; t < seconds; t += 0.02) {
      clock.Advance(0.02);
      cadencer.Progress();
    }
  };

  // The scene loads this text visible, so it must be hidden explicitly. This has to be the first
  // phase: particles live for 3 s, and any emitted earlier would still be counted.
  anchor.SetVisible(false);
  run(1.0);
  // Depends on DisabledIfOwnerInvisible being set on the emitter.
  EXPECT_EQ(manager.ParticleCount(), 0) << "emitted while the text was hidden";

  // The second run is shorter than a particle's life of 3 s, so none has died by its end and the
  // count equals the number emitted: 1.0 / 0.1 = 10.
  anchor.SetVisible(true);
  run(1.0);
  // About one every 0.1 s.
  EXPECT_GE(manager.ParticleCount(), 8);
  // The margin of two either way leaves room for where the first emission falls and for rounding
  // in the summed steps.
  EXPECT_LE(manager.ParticleCount(), 12);
  // Checks each particle in the manager's list; the null check stops the test before a position is
  // read through an empty slot.
  for (const auto& particle : manager.Particles().List()) {
    ASSERT_NE(particle, nullptr);
    for (int axis = 0; axis < 3; ++axis) {
      // The limit is the emitter's dispersion of 2. It is tested per axis and measured from the
      // origin, so it describes a box around the text rather than a ball, and it would have to
      // change if the text were moved.
      EXPECT_LE(std::abs(particle->Position[axis]), 2.0f) << "dispersed beyond 2 around the text";
    }
  }
  // Black from birth to the end of life, until the director brightens them.
  EXPECT_EQ(Text(manager.ColorInner()), V(0, 0, 0, 1));
  // With additive blending black adds nothing to the picture, so particles are there but do not
  // show.
  EXPECT_EQ(Text(manager.ColorOuter()), V(0, 0, 0, 1));
  // The life colours are what a particle fades towards, so black at birth alone would not be
  // enough. Looping over the count keeps the check valid if more stages are added.
  for (int i = 0; i < manager.LifeColors().Count(); ++i) {
    const effects::TPFXLifeColor& life = manager.LifeColors().Items(i);
    // Adds up red, green and blue of both colours, six values that should be 0. Alpha is left out,
    // as it carries no colour.
    EXPECT_EQ(life.ColorInner().Color().x + life.ColorInner().Color().y +
                  life.ColorInner().Color().z + life.ColorOuter().Color().x +
                  life.ColorOuter().Color().y + life.ColorOuter().Color().z,
              0.0f);
  }
}

// Changes the lens and tilts the up vector, then asks where the world's origin lands in camera
// space. The camera stands at (15, 0, 0) and its target at the origin, so the answer should be the
// same in all five cases.
TEST_F(MainForm, TheCameraKeepsLookingAtTheFountainsWhateverItsLensAndRoll) {
  using namespace platform;
  auto& camera = Get<TGLCamera>("GLCamera1");
  // The tilt lies along z while the line of sight runs along x, so up cannot become parallel to
  // the view, where the camera's axes would be undefined. A tilt of 3 also makes the vector much
  // longer than 1, which must not stretch the view.
  const struct {
    float focalLength;
    float upZ;
  } cases[] = {{50, 0}, {146.42857f, 0}, {90, 0.5f}, {200, -1.0f}, {120, 3.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focalLength);
    SCOPED_TRACE(c.upZ);
    // The same camera is used throughout, so each case after the first starts from the state the
    // previous one left, and an error that builds up would show.
    camera.SetFocalLength(c.focalLength);
    camera.Up().SetZ(c.upZ);
    // In camera space the view runs along negative z. A point in the middle of the picture has x
    // and y of 0, and a distance of 15 appears as z = -15.
    const TVector origin = camera.ViewMatrix() * TVector(0, 0, 0, 1);
    // A small tolerance, because building the matrix and multiplying by it round in single
    // precision.
    EXPECT_NEAR(origin.x, 0.0f, 1e-4f);
    EXPECT_NEAR(origin.y, 0.0f, 1e-4f);
    EXPECT_NEAR(origin.z, -15.0f, 1e-4f);  // straight ahead, at the camera's distance
  }
  // The fountains spin where they are: the target stays at the origin.
  EXPECT_EQ(Get<TGLBaseSceneObject>("GLParticles1").AbsolutePosition(), TVector(0, 0, 0, 1));
}

// Follows from the font's two ranges. 'a' is the first of its range and gets glyph 33; 'A' gets 65
// - 32 = 33. At the other end 'z' gets 33 + 25 = 58 and 'Z' gets 90 - 32 = 58.
TEST_F(MainForm, CaptionsDrawLowerCaseLettersWithTheUpperCaseGlyphs) {
  auto& font = Get<text::TGLBitmapFont>("GLBitmapFont1");
  // Two characters share a glyph when both corners of their texture rectangles match. The
  // comparison is exact, as equal glyph numbers should give the very same corners.
  const auto same = [](const text::TGlyphTexRect& a, const text::TGlyphTexRect& b) {
    return a.TopLeft == b.TopLeft && a.BottomRight == b.BottomRight;
  };
  for (char lower = 'a'; lower <= 'z'; ++lower) {
    // The arithmetic is done in int, hence the cast back; 'g' is 6 past 'a' and so gives 'G', 6
    // past 'A'.
    const char upper = static_cast<char>(lower - 'a' + 'A');
    EXPECT_TRUE(same(font.GlyphTexRect(lower), font.GlyphTexRect(upper))) << lower;
    // Without this half of the test a font that returned one rectangle for everything would pass.
    // It stops before 'Z', since the next character, '[', lies outside both ranges.
    if (upper < 'Z') {
      EXPECT_FALSE(same(font.GlyphTexRect(upper), font.GlyphTexRect(upper + 1))) << upper;
    }
  }
}

// Whitespace aside, the lines of a setting's text.
std::vector<std::string> Lines(std::string_view text) {
  // Holds copies, not views, so the result stays valid when the argument was a temporary, as it is
  // for the freshly written list in the last test.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a line break runs to the end of the text; start then goes past the size
    // and the loop ends.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Nothing but spaces counts as blank. A line made up of spaces, or an empty one, gives npos
    // and is skipped; a tab or a carriage return would be kept and compared.
    const std::size_t first = line.find_first_not_of(' ');
    if (first != std::string_view::npos) {
      line = line.substr(first);
      // The search for the last character cannot fail here, as the line is known to hold one that
      // is not a space. "  Mass = 1  " becomes "Mass = 1", while spaces inside the line stay.
      lines.emplace_back(line.substr(0, line.find_last_not_of(' ') + 1));
    }
    start = end + 1;
  }
  return lines;
}

// Walks the objects depth first, a parent's lists before those of its children. The owner's name
// is stored with each list because the test needs it to find the loaded object. The pointers lead
// into the parsed document, which must outlive the result and stay unchanged.
void CollectLists(const scene::TObjectNode& node,
                  std::vector<std::pair<std::string, const scene::TPropertyNode*>>& lists) {
  for (const scene::TPropertyNode& p : node.properties) {
    if (p.isList) lists.emplace_back(node.name, &p);
  }
  for (const scene::TObjectNode& child : node.children) CollectLists(child, lists);
}

// Compares the two ends of a round trip: the text stored in the description, and the text written
// from the objects that were loaded from it. A value lost on loading, or stored in a form the
// writer would not produce, shows up as a differing line.
TEST_F(MainForm, StoresEveryRecordExactlyAsTheProgramWritesIt) {
  // Kept in a variable because the list nodes give their place as offsets into exactly this text.
  const std::string source = SourceText();
  const scene::TSceneDocument document = scene::ParseScene(source, "mainform.scene");
  std::vector<std::pair<std::string, const scene::TPropertyNode*>> lists;
  for (const scene::TObjectNode& node : document.objects) CollectLists(node, lists);
  // Keeps the loop below from passing with nothing to compare. The number agrees with the tests
  // above: seven objects with a behaviour, two with an effect.
  ASSERT_EQ(lists.size(), 9u);  // seven behaviour lists, two effect lists
  for (const auto& [objectName, property] : lists) {
    SCOPED_TRACE(objectName + "." + property->path);
    const auto& object = Get<platform::TGLBaseSceneObject>(objectName);
    // Behaviours and effects are different classes, so both are cast to their common base to give
    // the conditional one type; the reference then refers to the object's own list. A path other
    // than "Behaviours" is taken to mean the effects.
    const platform::TXCollection& items =
        property->path == "Behaviours"
            ? static_cast<const platform::TXCollection&>(object.Behaviours())
            : static_cast<const platform::TXCollection&>(object.Effects());
    // The offsets form a half-open range, while substr wants a length: a list from 100 to 180 is
    // 80 characters long.
    const std::string stored =
        source.substr(property->sourceBegin, property->sourceEnd - property->sourceBegin);
    // Indentation is left out of the comparison, as the stored list is nested inside its object
    // and the new one is written on its own. The order of the lines and the text within them must
    // match.
    EXPECT_EQ(Lines(stored), Lines(scene::WriteItemList(property->path, items, 0)));
  }
}

}  // namespace
