// The platform's classes as a scene description names them, with the settings it may give.

#include <cmath>

#include "platform/application.h"
#include "platform/cadencer.h"
#include "platform/camera.h"
#include "platform/class_registry.h"
#include "platform/dummy_cube.h"
#include "platform/freeform.h"
#include "platform/fullscreen_viewer.h"
#include "platform/sprite.h"
#include "platform/torus.h"
#include "platform/world.h"

namespace platform {
namespace {

using V = TPropertyValue;
using C = TLoadContext;

// Mapping planes are written as directions (x, y, z) or as full planes (x, y, z, w).
TVector AsPlane(const V& v, C& ctx) {
  // A three-part tuple takes the short form; every other value, a non-tuple included, goes to the
  // four-number read, so it is that read which judges malformed input.
  if (v.kind == V::kTuple && v.tuple.size() == 3) return ctx.AsVector(v, 3);
  return ctx.AsVector(v, 4);
}

// Sets w to 1 whatever the conversion left there: in homogeneous coordinates this makes the vector
// a point, which a matrix's translation moves. Only Position is read through here.
TVector AsPoint(const V& v, C& ctx) {
  TVector p = ctx.AsVector(v, 3);
  p.w = 1.0f;
  return p;
}

// Sets w to 0, so a matrix turns and scales the vector but does not translate it. Scale is read
// through here as well as Direction and Up, since it too is three factors with no place in space.
TVector AsDirection(const V& v, C& ctx) {
  TVector d = ctx.AsVector(v, 3);
  d.w = 0.0f;
  return d;
}

// Accepts 1 to 65536 inclusive. 256 passes, 0.5 fails the first test, 2.5 the second and 65537 the
// third; a NaN is not below 1, yet it compares unequal to its own floor, so the second test
// catches it.
int AsPositiveWhole(double number, C& ctx) {
  if (number < 1.0 || number != std::floor(number) || number > 1 << 16) {
    ctx.Fail("expected whole numbers of pixels, 1 or more");
  }
  // The checks must come first, as converting a double outside the range of int is undefined
  // behaviour. The code relies on Fail not returning for a refused number.
  return static_cast<int>(number);
}

// Shows the pattern of the registrations below: class name and path are text, the template
// argument is the C++ type the setter receives, and the setter converts the value through the
// context before handing it on. The type and the class name must agree, because nothing in these
// calls ties them together.
void RegisterComponentRoot(TClassRegistry& r) {
  // Not creatable: the common root that gives every component its Tag.
  r.RegisterClass("TComponent", "", nullptr);
  r.Property<TComponent>("TComponent", "Tag",
                         [](TComponent& c, const V& v, C& ctx) { c.Tag = ctx.AsInteger(v); });
}

void RegisterTimer(TClassRegistry& r) {
  r.RegisterClass("TTimer", "TComponent",
                  [](TCreateContext& c) { return std::make_unique<TTimer>(c.app); });
  r.Property<TTimer>("TTimer", "Interval",
                     [](TTimer& t, const V& v, C& ctx) { t.SetInterval(ctx.AsInteger(v)); });
  r.Property<TTimer>("TTimer", "Enabled",
                     [](TTimer& t, const V& v, C& ctx) { t.SetEnabled(ctx.AsBoolean(v)); });
  // OnTimer is a plain member, so it is assigned directly; the template argument of AsHandler
  // makes the handler's type match what the member holds.
  r.Property<TTimer>("TTimer", "OnTimer", [](TTimer& t, const V& v, C& ctx) {
    t.OnTimer = ctx.AsHandler<TNotifyEvent>(v);
  });
}

void RegisterWorld(TClassRegistry& r) {
  r.RegisterClass("TGLWorld", "TComponent",
                  [](TCreateContext&) { return std::make_unique<TGLWorld>(); });
  // AsEnum yields the position of the name in the list, counted from 0, and the cast takes that as
  // the enumerator: osRenderBlendedLast gives 3. The names must therefore stay in the order of the
  // enum's values; a swapped pair would still compile and select the wrong mode.
  r.Property<TGLWorld>("TGLWorld", "ObjectsSorting", [](TGLWorld& w, const V& v, C& ctx) {
    w.ObjectsSorting = static_cast<TGLObjectsSorting>(
        ctx.AsEnum(v, {"osInherited", "osNone", "osRenderFarthestFirst", "osRenderBlendedLast",
                       "osRenderNearestFirst"}));
  });
}

void RegisterCadencer(TClassRegistry& r) {
  const std::string k = "TGLCadencer";
  r.RegisterClass(k, "TComponent",
                  [](TCreateContext& c) { return std::make_unique<TGLCadencer>(c.app); });
  r.Property<TGLCadencer>(k, "Scene", [](TGLCadencer& c, const V& v, C& ctx) {
    c.SetScene(ctx.AsComponent<TGLWorld>(v));
  });
  r.Property<TGLCadencer>(k, "SleepLength", [](TGLCadencer& c, const V& v, C& ctx) {
    c.SleepLength = ctx.AsInteger(v);
  });
  r.Property<TGLCadencer>(
      k, "Enabled", [](TGLCadencer& c, const V& v, C& ctx) { c.SetEnabled(ctx.AsBoolean(v)); });
  // Mode and TimeReference both use the cm prefix, but their lists count separately: position 1 is
  // cmIdle here and cmPerformanceCounter there.
  r.Property<TGLCadencer>(k, "Mode", [](TGLCadencer& c, const V& v, C& ctx) {
    c.SetMode(static_cast<TGLCadencerMode>(ctx.AsEnum(v, {"cmASAP", "cmIdle", "cmManual"})));
  });
  r.Property<TGLCadencer>(k, "TimeReference", [](TGLCadencer& c, const V& v, C& ctx) {
    c.TimeReference = static_cast<TGLCadencerTimeReference>(
        ctx.AsEnum(v, {"cmRTC", "cmPerformanceCounter", "cmExternal"}));
  });
  // Handed on without the narrowing to float that the scene objects' settings below go through.
  r.Property<TGLCadencer>(k, "TimeMultiplier", [](TGLCadencer& c, const V& v, C& ctx) {
    c.TimeMultiplier = ctx.AsFloat(v);
  });
  r.Property<TGLCadencer>(k, "OnProgress", [](TGLCadencer& c, const V& v, C& ctx) {
    c.OnProgress = ctx.AsHandler<TGLProgressEvent>(v);
  });
}

void RegisterBaseSceneObject(TClassRegistry& r) {
  const std::string k = "TGLBaseSceneObject";
  using O = TGLBaseSceneObject;
  // Has no factory, so a scene description cannot create this class itself; it holds the settings
  // that cameras, cubes, sprites and the other scene objects share by naming it, directly or
  // indirectly, as parent.
  r.RegisterClass(k, "TComponent", nullptr);
  r.Property<O>(k, "Visible", [](O& o, const V& v, C& ctx) { o.SetVisible(ctx.AsBoolean(v)); });
  r.Property<O>(k, "Position",
                [](O& o, const V& v, C& ctx) { o.Position().SetVector(AsPoint(v, ctx)); });
  r.Property<O>(k, "Direction",
                [](O& o, const V& v, C& ctx) { o.Direction().SetVector(AsDirection(v, ctx)); });
  r.Property<O>(k, "Up", [](O& o, const V& v, C& ctx) { o.Up().SetVector(AsDirection(v, ctx)); });
  r.Property<O>(k, "Scale",
                [](O& o, const V& v, C& ctx) { o.Scale().SetVector(AsDirection(v, ctx)); });
  // Each angle setter turns the Direction and Up in place when it runs, by the difference from the
  // angle stored so far. The order of settings therefore matters: with Up (0, 1, 0) and Direction
  // (0, 0, 1), a TurnAngle of 90 gives the direction (1, 0, 0), but a Direction applied after the
  // angle replaces that result.
  r.Property<O>(k, "TurnAngle", [](O& o, const V& v, C& ctx) {
    o.SetTurnAngle(static_cast<float>(ctx.AsFloat(v)));
  });
  r.Property<O>(k, "RollAngle", [](O& o, const V& v, C& ctx) {
    o.SetRollAngle(static_cast<float>(ctx.AsFloat(v)));
  });
  r.Property<O>(k, "PitchAngle", [](O& o, const V& v, C& ctx) {
    o.SetPitchAngle(static_cast<float>(ctx.AsFloat(v)));
  });
  r.Property<O>(k, "TagFloat",
                [](O& o, const V& v, C& ctx) { o.TagFloat = static_cast<float>(ctx.AsFloat(v)); });
  // Casts to the same enum as the world's setting, so the two lists must be kept alike.
  // osInherited makes the scene's root follow the world's setting and means plain list order for
  // deeper objects.
  r.Property<O>(k, "ObjectsSorting", [](O& o, const V& v, C& ctx) {
    o.SetObjectsSorting(static_cast<TGLObjectsSorting>(
        ctx.AsEnum(v, {"osInherited", "osNone", "osRenderFarthestFirst", "osRenderBlendedLast",
                       "osRenderNearestFirst"})));
  });
  r.Property<O>(k, "OnProgress", [](O& o, const V& v, C& ctx) {
    o.OnProgress = ctx.AsHandler<TGLProgressEvent>(v);
  });
  // Adds neither settings nor a factory. The dummy cube hangs under it, and so gets the placement
  // settings but none of the Material paths.
  r.RegisterClass("TGLImmaterialSceneObject", k, nullptr);
}

// Registers one colour path. The caller passes a function that finds the colour inside an object,
// which lets one conversion serve all four material colours.
void RegisterColor(TClassRegistry& r, const std::string& path,
                   TGLColor& (*color)(TGLCustomSceneObject&)) {
  // The function pointer is captured by value because the setter runs after this call has returned
  // and its parameters are gone.
  r.Property<TGLCustomSceneObject>("TGLCustomSceneObject", path,
                                   [color](TGLCustomSceneObject& o, const V& v, C& ctx) {
                                     color(o).SetColor(ctx.AsVector(v, 4));
                                   });
}

// These paths belong to the common parent of sprites, tori and free forms, so each is written
// once. A dotted path is registered as one string; the walk through material and texture is
// spelled out in the setter.
void RegisterMaterial(TClassRegistry& r) {
  const std::string k = "TGLCustomSceneObject";
  using O = TGLCustomSceneObject;
  r.RegisterClass(k, "TGLBaseSceneObject", nullptr);
  // The return type must be given: without it the lambda would return a copy of the colour, and it
  // would not convert to the function pointer RegisterColor takes.
  RegisterColor(r, "Material.FrontProperties.Ambient",
                [](O& o) -> TGLColor& { return o.Material().FrontProperties().Ambient(); });
  RegisterColor(r, "Material.FrontProperties.Diffuse",
                [](O& o) -> TGLColor& { return o.Material().FrontProperties().Diffuse(); });
  RegisterColor(r, "Material.FrontProperties.Emission",
                [](O& o) -> TGLColor& { return o.Material().FrontProperties().Emission(); });
  RegisterColor(r, "Material.FrontProperties.Specular",
                [](O& o) -> TGLColor& { return o.Material().FrontProperties().Specular(); });
  r.Property<O>(k, "Material.BlendingMode", [](O& o, const V& v, C& ctx) {
    o.Material().SetBlendingMode(static_cast<TBlendingMode>(
        ctx.AsEnum(v, {"bmOpaque", "bmTransparency", "bmAdditive", "bmAlphaTest50",
                       "bmAlphaTest100", "bmModulate"})));
  });
  // Takes one option name and hands on just that option, so the two cannot be joined in one value.
  // The enumerators are picked by comparison, not by cast, so they need not have the values 0 and
  // 1.
  r.Property<O>(k, "Material.MaterialOptions", [](O& o, const V& v, C& ctx) {
    const int option = ctx.AsEnum(v, {"moIgnoreFog", "moNoLighting"});
    o.Material().SetMaterialOptions(option == 0 ? moIgnoreFog : moNoLighting);
  });

  const std::string t = "Material.Texture.";
  r.Property<O>(k, t + "Image", [](O& o, const V& v, C& ctx) {
    // The kind is checked before the text is used; otherwise the text of some other kind of value
    // would be looked up as a picture's name.
    if (v.kind != V::kPicture) ctx.Fail("expected picture '<resource name>'");
    o.Material().Texture().SetImage(ctx.Picture(v.text));
  });
  // The pair is width, then height: (256, 128) gives an image 256 wide and 128 high. The vector
  // holds real numbers, so each side goes through AsPositiveWhole, which refuses a size such as
  // 16.5.
  r.Property<O>(k, t + "BlankImage", [](O& o, const V& v, C& ctx) {
    const TVector size = ctx.AsVector(v, 2);
    o.Material().Texture().SetBlankImage(AsPositiveWhole(size.x, ctx),
                                         AsPositiveWhole(size.y, ctx));
  });
  r.Property<O>(k, t + "Disabled", [](O& o, const V& v, C& ctx) {
    o.Material().Texture().SetDisabled(ctx.AsBoolean(v));
  });
  r.Property<O>(k, t + "ImageGamma", [](O& o, const V& v, C& ctx) {
    o.Material().Texture().SetImageGamma(static_cast<float>(ctx.AsFloat(v)));
  });
  // This and the other named texture settings below also cast list positions: tmModulate gives 1
  // and, further down, tfLuminance gives 4. A name added to one of these enums has to enter its
  // list at the matching place.
  r.Property<O>(k, t + "TextureMode", [](O& o, const V& v, C& ctx) {
    o.Material().Texture().SetTextureMode(static_cast<TGLTextureMode>(
        ctx.AsEnum(v, {"tmDecal", "tmModulate", "tmBlend", "tmReplace"})));
  });
  r.Property<O>(k, t + "TextureFormat", [](O& o, const V& v, C& ctx) {
    o.Material().Texture().SetTextureFormat(static_cast<TGLTextureFormat>(
        ctx.AsEnum(v, {"tfDefault", "tfRGB", "tfRGBA", "tfAlpha", "tfLuminance", "tfLuminanceAlpha",
                       "tfIntensity"})));
  });
  r.Property<O>(k, t + "Compression", [](O& o, const V& v, C& ctx) {
    o.Material().Texture().SetCompression(static_cast<TGLTextureCompression>(
        ctx.AsEnum(v, {"tcDefault", "tcNone", "tcStandard", "tcHighQuality", "tcHighSpeed"})));
  });
  r.Property<O>(k, t + "MappingMode", [](O& o, const V& v, C& ctx) {
    o.Material().Texture().SetMappingMode(static_cast<TGLTextureMappingMode>(
        ctx.AsEnum(v, {"tmmUser", "tmmObjectLinear", "tmmEyeLinear", "tmmSphere"})));
  });
  // Both mapping planes accept either written form: (1, 0, 0) is read as three numbers, (1, 0, 0,
  // 0.5) as four with the offset last.
  r.Property<O>(k, t + "MappingSCoordinates", [](O& o, const V& v, C& ctx) {
    o.Material().Texture().MappingSCoordinates().SetVector(AsPlane(v, ctx));
  });
  r.Property<O>(k, t + "MappingTCoordinates", [](O& o, const V& v, C& ctx) {
    o.Material().Texture().MappingTCoordinates().SetVector(AsPlane(v, ctx));
  });
  // Has more names than MagFilter because OpenGL uses mipmaps only when a texture is shrunk; an
  // enlarged one has just nearest and linear filtering.
  r.Property<O>(k, t + "MinFilter", [](O& o, const V& v, C& ctx) {
    o.Material().Texture().SetMinFilter(static_cast<TGLMinFilter>(
        ctx.AsEnum(v, {"miNearest", "miLinear", "miNearestMipmapNearest", "miLinearMipmapNearest",
                       "miNearestMipmapLinear", "miLinearMipmapLinear"})));
  });
  r.Property<O>(k, t + "MagFilter", [](O& o, const V& v, C& ctx) {
    o.Material().Texture().SetMagFilter(
        static_cast<TGLMagFilter>(ctx.AsEnum(v, {"maNearest", "maLinear"})));
  });
}

void RegisterSprite(TClassRegistry& r) {
  const std::string k = "TGLSprite";
  using O = TGLSprite;
  // The factory ignores the creation context: scene objects are built without the application,
  // unlike the timer, the cadencer and the viewer.
  r.RegisterClass(k, "TGLCustomSceneObject",
                  [](TCreateContext&) { return std::make_unique<TGLSprite>(); });
  r.Property<O>(k, "Width",
                [](O& o, const V& v, C& ctx) { o.SetWidth(static_cast<float>(ctx.AsFloat(v))); });
  r.Property<O>(k, "Height",
                [](O& o, const V& v, C& ctx) { o.SetHeight(static_cast<float>(ctx.AsFloat(v))); });
  r.Property<O>(k, "Rotation", [](O& o, const V& v, C& ctx) {
    o.SetRotation(static_cast<float>(ctx.AsFloat(v)));
  });
  r.Property<O>(k, "AlphaChannel", [](O& o, const V& v, C& ctx) {
    o.SetAlphaChannel(static_cast<float>(ctx.AsFloat(v)));
  });
  r.Property<O>(k, "NoZWrite", [](O& o, const V& v, C& ctx) { o.SetNoZWrite(ctx.AsBoolean(v)); });
  r.Property<O>(k, "MirrorU", [](O& o, const V& v, C& ctx) { o.SetMirrorU(ctx.AsBoolean(v)); });
  r.Property<O>(k, "MirrorV", [](O& o, const V& v, C& ctx) { o.SetMirrorV(ctx.AsBoolean(v)); });
}

void RegisterDummyCube(TClassRegistry& r) {
  const std::string k = "TGLDummyCube";
  using O = TGLDummyCube;
  r.RegisterClass(k, "TGLImmaterialSceneObject",
                  [](TCreateContext&) { return std::make_unique<TGLDummyCube>(); });
  r.Property<O>(k, "CubeSize", [](O& o, const V& v, C& ctx) {
    o.SetCubeSize(static_cast<float>(ctx.AsFloat(v)));
  });
  r.Property<O>(k, "VisibleAtRunTime",
                [](O& o, const V& v, C& ctx) { o.SetVisibleAtRunTime(ctx.AsBoolean(v)); });
  r.Property<O>(k, "EdgeColor",
                [](O& o, const V& v, C& ctx) { o.EdgeColor().SetColor(ctx.AsVector(v, 4)); });
}

void RegisterTorus(TClassRegistry& r) {
  const std::string k = "TGLTorus";
  using O = TGLTorus;
  r.RegisterClass(k, "TGLCustomSceneObject",
                  [](TCreateContext&) { return std::make_unique<TGLTorus>(); });
  r.Property<O>(k, "MajorRadius", [](O& o, const V& v, C& ctx) {
    o.SetMajorRadius(static_cast<float>(ctx.AsFloat(v)));
  });
  r.Property<O>(k, "MinorRadius", [](O& o, const V& v, C& ctx) {
    o.SetMinorRadius(static_cast<float>(ctx.AsFloat(v)));
  });
  // The bounds travel with the value: at least 2 rings and at least 3 sides, both up to the
  // class's own limit, so a change to kMostSegments reaches the scene description too.
  r.Property<O>(k, "Rings", [](O& o, const V& v, C& ctx) {
    o.SetRings(ctx.AsInteger(v, 2, TGLTorus::kMostSegments));
  });
  r.Property<O>(k, "Sides", [](O& o, const V& v, C& ctx) {
    o.SetSides(ctx.AsInteger(v, 3, TGLTorus::kMostSegments));
  });
}

void RegisterCamera(TClassRegistry& r) {
  const std::string k = "TGLCamera";
  using O = TGLCamera;
  r.RegisterClass(k, "TGLBaseSceneObject",
                  [](TCreateContext&) { return std::make_unique<TGLCamera>(); });
  // The target is asked for as the base scene class, so a dummy cube, a sprite or another camera
  // will do.
  r.Property<O>(k, "TargetObject", [](O& o, const V& v, C& ctx) {
    o.SetTargetObject(ctx.AsComponent<TGLBaseSceneObject>(v));
  });
  r.Property<O>(k, "FocalLength", [](O& o, const V& v, C& ctx) {
    o.SetFocalLength(static_cast<float>(ctx.AsFloat(v)));
  });
  r.Property<O>(k, "DepthOfView", [](O& o, const V& v, C& ctx) {
    o.SetDepthOfView(static_cast<float>(ctx.AsFloat(v)));
  });
  // This and SceneScale are plain members written directly; the camera's other settings go through
  // setters, which can react to the change.
  r.Property<O>(k, "NearPlaneBias", [](O& o, const V& v, C& ctx) {
    o.NearPlaneBias = static_cast<float>(ctx.AsFloat(v));
  });
  r.Property<O>(k, "SceneScale", [](O& o, const V& v, C& ctx) {
    o.SceneScale = static_cast<float>(ctx.AsFloat(v));
  });
}

void RegisterViewer(TClassRegistry& r) {
  const std::string k = "TGLFullScreenViewer";
  using O = TGLFullScreenViewer;
  r.RegisterClass(k, "TComponent",
                  [](TCreateContext& c) { return std::make_unique<TGLFullScreenViewer>(c.app); });
  r.Property<O>(k, "Camera",
                [](O& o, const V& v, C& ctx) { o.SetCamera(ctx.AsComponent<TGLCamera>(v)); });
  // The screen mode asked for; no display has sides beyond this.
  static constexpr int kLargestSide = 16384;
  // kLargestSide is static, so the setters can use it without capturing it. The lower bound of 1
  // rules out an empty or negative side.
  r.Property<O>(k, "Width",
                [](O& o, const V& v, C& ctx) { o.SetWidth(ctx.AsInteger(v, 1, kLargestSide)); });
  r.Property<O>(k, "Height",
                [](O& o, const V& v, C& ctx) { o.SetHeight(ctx.AsInteger(v, 1, kLargestSide)); });
  r.Property<O>(k, "Buffer.BackgroundColor", [](O& o, const V& v, C& ctx) {
    o.Buffer().BackgroundColor.SetColor(ctx.AsVector(v, 4));
  });
  r.Property<O>(k, "Buffer.DepthTest",
                [](O& o, const V& v, C& ctx) { o.Buffer().SetDepthTest(ctx.AsBoolean(v)); });
  r.Property<O>(k, "RefreshRate",
                [](O& o, const V& v, C& ctx) { o.RefreshRate = ctx.AsInteger(v); });
  r.Property<O>(k, "Cursor", [](O& o, const V& v, C& ctx) { o.Cursor = ctx.AsInteger(v); });
  r.Property<O>(k, "VSync", [](O& o, const V& v, C& ctx) {
    o.VSync = static_cast<TVSyncMode>(ctx.AsEnum(v, {"vsmSync", "vsmNoSync"}));
  });
  r.Property<O>(k, "StayOnTop", [](O& o, const V& v, C& ctx) { o.StayOnTop = ctx.AsBoolean(v); });
  r.Property<O>(k, "OnKeyPress",
                [](O& o, const V& v, C& ctx) { o.OnKeyPress = ctx.AsHandler<TKeyPressEvent>(v); });
}

}  // namespace

// Runs in an order where each parent name refers to a class registered earlier: the component root
// first, the base scene object before the material class, and that before sprites and tori. Put a
// new class after its parent to keep this true.
void RegisterPlatformClasses(TClassRegistry& registry) {
  RegisterComponentRoot(registry);
  RegisterTimer(registry);
  RegisterWorld(registry);
  RegisterCadencer(registry);
  RegisterBaseSceneObject(registry);
  RegisterMaterial(registry);
  RegisterSprite(registry);
  RegisterDummyCube(registry);
  RegisterTorus(registry);
  RegisterCamera(registry);
  RegisterViewer(registry);
  // Registers no settings of its own; a free form takes those of the material class and the
  // classes above it.
  registry.RegisterClass("TGLFreeForm", "TGLCustomSceneObject",
                         [](TCreateContext&) { return std::make_unique<TGLFreeForm>(); });
}

}  // namespace platform
