// Every setting the platform's classes take from a description, each given a value other
// than its default, arrives where the class keeps it.

#include <charconv>
#include <concepts>
#include <functional>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "load_fixture.h"
#include "setting_text.h"
#include "platform/cadencer.h"
#include "platform/camera.h"
#include "platform/dummy_cube.h"
#include "platform/fullscreen_viewer.h"
#include "platform/sprite.h"
#include "platform/torus.h"
#include "platform/world.h"

namespace {

using platform::TVector;
using scenetest::Text;
using scenetest::V;

// Lets the table treat a component reference like any other value: the reference becomes the name
// of the component it points at. A null pointer becomes "(none)", so a link that was not resolved
// shows up as a readable mismatch instead of a crash. It sits beside the imported scenetest::Text,
// so the unqualified Text call in SETTING chooses between them by argument type.
std::string Text(const platform::TComponent* c) {
  return c ? c->Name() : "(none)";
}

// The links in this text run between objects: Camera targets Cube, Clock names World1 and Viewer
// names Camera, so renaming an object means changing its links and its table rows as well.
// RollAngle and PitchAngle sit on sprites of their own, where no other orientation setting
// accompanies them. Everything between the raw string delimiters is input to the loader, so a C++
// comment placed there would become part of the description.
const char* const kDescription = R"(
object Timer1: TTimer
  Interval = 50
  Enabled = False
  Tag = 7
end
object World1: TGLWorld
  ObjectsSorting = osRenderFarthestFirst
  object Cube: TGLDummyCube
    CubeSize = 2.5
    VisibleAtRunTime = True
    EdgeColor = (1, 0, 0, 1)
    Visible = False
    Position = (1, 2, 3)
    Up = (0, 0, 1)
    Scale = (2, 3, 4)
    Tag = 3
    TagFloat = 0.5
    ObjectsSorting = osRenderNearestFirst
  end
  object Rolled: TGLSprite
    RollAngle = 90
  end
  object Pitched: TGLSprite
    PitchAngle = -90
  end
  object Sprite: TGLSprite
    Width = 2.0
    Height = 3.0
    Rotation = 45.0
    AlphaChannel = 0.5
    NoZWrite = False
    MirrorU = True
    MirrorV = True
    Material.FrontProperties.Ambient = (0.1, 0.2, 0.3, 0.4)
    Material.FrontProperties.Diffuse = (0.5, 0.6, 0.7, 0.8)
    Material.FrontProperties.Emission = (0.9, 1, 0, 1)
    Material.FrontProperties.Specular = (1, 1, 1, 0.5)
    Material.BlendingMode = bmAlphaTest50
    Material.MaterialOptions = moIgnoreFog
    Material.Texture.BlankImage = (64, 32)
    Material.Texture.Disabled = False
    Material.Texture.ImageGamma = 1.5
    Material.Texture.TextureMode = tmReplace
    Material.Texture.TextureFormat = tfLuminanceAlpha
    Material.Texture.Compression = tcStandard
    Material.Texture.MappingMode = tmmEyeLinear
    Material.Texture.MappingSCoordinates = (0, 0, 1, 0.5)
    Material.Texture.MappingTCoordinates = (1, 0, 0)
    Material.Texture.MinFilter = miNearestMipmapLinear
    Material.Texture.MagFilter = maNearest
  end
  object Ring: TGLTorus
    MajorRadius = 2.0
    MinorRadius = 0.5
    Rings = 8
    Sides = 6
  end
  object Camera: TGLCamera
    TargetObject = Cube
    FocalLength = 120
    DepthOfView = 40
    NearPlaneBias = 2.0
    SceneScale = 0.5
  end
end
object Clock: TGLCadencer
  Scene = World1
  SleepLength = 3
  Enabled = False
  Mode = cmManual
  TimeReference = cmRTC
  TimeMultiplier = 2.0
end
object Viewer: TGLFullScreenViewer
  Camera = Camera
  Width = 640
  Height = 480
  Buffer.BackgroundColor = (0.25, 0.5, 0.75, 1)
  Buffer.DepthTest = False
  RefreshRate = 75
  Cursor = -1
  VSync = vsmNoSync
  StayOnTop = True
end
)";

// One row of the table. Both sides are compared as text, which lets numbers, flags, enumerations,
// vectors and component links share a single array and a single loop.
struct Setting {
  // Not owned. SETTING fills it with a string literal, which outlives the table.
  const char* what;
  // Takes the form as an argument instead of capturing it, so building a row reads nothing; the
  // component is looked up only when the loop calls this.
  std::function<std::string(platform::TForm&)> actual;
  std::string expected;
};

// Builds a row from an expression that reads the component through the name o. Adjacent literals
// are joined for the label, so object must be a string literal: "Timer1" with o.Interval() gives
// "Timer1: o.Interval()". The lambda captures nothing, so expr can use only o, f and names visible
// without a capture. Commas inside parentheses, as in V(1, 2, 3, 1), stay within one argument;
// commas inside bare braces or template brackets would split it.
#define SETTING(Class, object, expr, expected)                   \
  Setting {                                                      \
    object ": " #expr,                                           \
        [](platform::TForm& f) {                                 \
          [[maybe_unused]] auto& o = f.Component<Class>(object); \
          return Text(expr);                                     \
        },                                                       \
        expected                                                 \
  }

using PlatformSettings = scenetest::LoadFixture;

// A new setting needs two edits that must agree: a line in kDescription and a row here that reads
// it back.
TEST_F(PlatformSettings, ArriveWhereTheClassesKeepThem) {
  using namespace platform;
  // Has to run before the loop at the end, whose rows look components up in the form that this
  // call fills.
  Load(kDescription);
  // Expected texts are in the form that Text produces, not the form used in the description: Width
  // = 2.0 is expected as "2". Vectors are compared with four components, so Position (1, 2, 3)
  // ends in 1 as a point, while Up, Scale and the three-number MappingTCoordinates end in 0.
  // BlankImage = (64, 32) is checked through two rows, ImageWidth 64 and ImageHeight 32.
  // Enumerations go through Text on both sides, so no row depends on how their values are spelled;
  // MaterialOptions is compared as an unsigned number. Some settings are plain fields and others
  // accessors, hence the mix of o.Tag and o.Enabled().
  const Setting settings[] = {
      SETTING(TTimer, "Timer1", o.Interval(), "50"),
      SETTING(TTimer, "Timer1", o.Enabled(), "False"),
      SETTING(TTimer, "Timer1", o.Tag, "7"),
      SETTING(TGLWorld, "World1", o.ObjectsSorting, Text(osRenderFarthestFirst)),
      SETTING(TGLDummyCube, "Cube", o.CubeSize(), "2.5"),
      SETTING(TGLDummyCube, "Cube", o.VisibleAtRunTime(), "True"),
      SETTING(TGLDummyCube, "Cube", o.EdgeColor(), V(1, 0, 0, 1)),
      SETTING(TGLDummyCube, "Cube", o.Visible(), "False"),
      SETTING(TGLDummyCube, "Cube", o.Position(), V(1, 2, 3, 1)),
      SETTING(TGLDummyCube, "Cube", o.Up(), V(0, 0, 1, 0)),
      SETTING(TGLDummyCube, "Cube", o.Scale(), V(2, 3, 4, 0)),
      SETTING(TGLDummyCube, "Cube", o.Tag, "3"),
      SETTING(TGLDummyCube, "Cube", o.TagFloat, "0.5"),
      SETTING(TGLDummyCube, "Cube", o.ObjectsSorting(), Text(osRenderNearestFirst)),
      SETTING(TGLSprite, "Rolled", o.RollAngle(), "90"),
      SETTING(TGLSprite, "Pitched", o.PitchAngle(), "-90"),
      SETTING(TGLSprite, "Sprite", o.Width(), "2"),
      SETTING(TGLSprite, "Sprite", o.Height(), "3"),
      SETTING(TGLSprite, "Sprite", o.Rotation(), "45"),
      SETTING(TGLSprite, "Sprite", o.AlphaChannel(), "0.5"),
      SETTING(TGLSprite, "Sprite", o.NoZWrite(), "False"),
      SETTING(TGLSprite, "Sprite", o.MirrorU(), "True"),
      SETTING(TGLSprite, "Sprite", o.MirrorV(), "True"),
      SETTING(TGLSprite, "Sprite", o.Material().FrontProperties().Ambient(),
              V(0.1f, 0.2f, 0.3f, 0.4f)),
      SETTING(TGLSprite, "Sprite", o.Material().FrontProperties().Diffuse(),
              V(0.5f, 0.6f, 0.7f, 0.8f)),
      SETTING(TGLSprite, "Sprite", o.Material().FrontProperties().Emission(), V(0.9f, 1, 0, 1)),
      SETTING(TGLSprite, "Sprite", o.Material().FrontProperties().Specular(), V(1, 1, 1, 0.5f)),
      SETTING(TGLSprite, "Sprite", o.Material().BlendingMode(), Text(bmAlphaTest50)),
      SETTING(TGLSprite, "Sprite", o.Material().MaterialOptions(), Text(unsigned(moIgnoreFog))),
      SETTING(TGLSprite, "Sprite", o.Material().Texture().ImageWidth(), "64"),
      SETTING(TGLSprite, "Sprite", o.Material().Texture().ImageHeight(), "32"),
      SETTING(TGLSprite, "Sprite", o.Material().Texture().Disabled(), "False"),
      SETTING(TGLSprite, "Sprite", o.Material().Texture().ImageGamma(), "1.5"),
      SETTING(TGLSprite, "Sprite", o.Material().Texture().TextureMode(), Text(tmReplace)),
      SETTING(TGLSprite, "Sprite", o.Material().Texture().TextureFormat(), Text(tfLuminanceAlpha)),
      SETTING(TGLSprite, "Sprite", o.Material().Texture().Compression(), Text(tcStandard)),
      SETTING(TGLSprite, "Sprite", o.Material().Texture().MappingMode(), Text(tmmEyeLinear)),
      SETTING(TGLSprite, "Sprite", o.Material().Texture().MappingSCoordinates(), V(0, 0, 1, 0.5f)),
      SETTING(TGLSprite, "Sprite", o.Material().Texture().MappingTCoordinates(), V(1, 0, 0, 0)),
      SETTING(TGLSprite, "Sprite", o.Material().Texture().MinFilter(), Text(miNearestMipmapLinear)),
      SETTING(TGLSprite, "Sprite", o.Material().Texture().MagFilter(), Text(maNearest)),
      SETTING(TGLTorus, "Ring", o.MajorRadius(), "2"),
      SETTING(TGLTorus, "Ring", o.MinorRadius(), "0.5"),
      SETTING(TGLTorus, "Ring", o.Rings(), "8"),
      SETTING(TGLTorus, "Ring", o.Sides(), "6"),
      SETTING(TGLCamera, "Camera", o.TargetObject(), "Cube"),
      SETTING(TGLCamera, "Camera", o.FocalLength(), "120"),
      SETTING(TGLCamera, "Camera", o.DepthOfView(), "40"),
      SETTING(TGLCamera, "Camera", o.NearPlaneBias, "2"),
      SETTING(TGLCamera, "Camera", o.SceneScale, "0.5"),
      SETTING(TGLCadencer, "Clock", o.Scene(), "World1"),
      SETTING(TGLCadencer, "Clock", o.SleepLength, "3"),
      SETTING(TGLCadencer, "Clock", o.Enabled(), "False"),
      SETTING(TGLCadencer, "Clock", o.Mode(), Text(cmManual)),
      SETTING(TGLCadencer, "Clock", o.TimeReference, Text(cmRTC)),
      SETTING(TGLCadencer, "Clock", o.TimeMultiplier, "2"),
      SETTING(TGLFullScreenViewer, "Viewer", o.Camera(), "Camera"),
      SETTING(TGLFullScreenViewer, "Viewer", o.Width(), "640"),
      SETTING(TGLFullScreenViewer, "Viewer", o.Height(), "480"),
      SETTING(TGLFullScreenViewer, "Viewer", o.Buffer().BackgroundColor, V(0.25f, 0.5f, 0.75f, 1)),
      SETTING(TGLFullScreenViewer, "Viewer", o.Buffer().DepthTest(), "False"),
      SETTING(TGLFullScreenViewer, "Viewer", o.RefreshRate, "75"),
      SETTING(TGLFullScreenViewer, "Viewer", o.Cursor, "-1"),
      SETTING(TGLFullScreenViewer, "Viewer", o.VSync, Text(vsmNoSync)),
      SETTING(TGLFullScreenViewer, "Viewer", o.StayOnTop, "True"),
  };
  // EXPECT_EQ carries on after a mismatch, so one run reports all the rows that differ. The label
  // is needed because the two texts alone, such as "False" and "True", would not tell which
  // setting failed.
  for (const Setting& s : settings) EXPECT_EQ(s.actual(form), s.expected) << s.what;
}

}  // namespace
