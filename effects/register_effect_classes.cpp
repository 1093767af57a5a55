/*
 * Gives a class registry the names a scene description may use: for a class its parent's name and
 * a factory or null, for a property a function that stores the described value in the object. A
 * value comes in as V, the load context C converts it, and the result goes to a setter or straight
 * into a public field. The helpers at the top narrow numbers, map names to enumerations and refuse
 * sizes out of range. RegisterEffectClasses runs the groups in turn, with the shared cadenced base
 * ahead of the managers that name it as parent.
 */
#include "effects/register_effect_classes.h"

#include <string>

#include "effects/behaviours.h"
#include "effects/blur.h"
#include "effects/fire_fx.h"
#include "effects/particle_fx_renderer.h"
#include "effects/particles.h"
#include "effects/point_light_pfx.h"
#include "effects/source_pfx_effect.h"

namespace effects {
namespace {

using V = platform::TPropertyValue;
using C = platform::TLoadContext;

// The factory ignores the create context and builds T with its default constructor, so a class
// registered with it must have one.
template <class T>
platform::TComponentFactory Factory() {
  return [](platform::TCreateContext&) { return std::make_unique<T>(); };
}

float AsFloat(C& ctx, const V& v) {
  return static_cast<float>(ctx.AsFloat(v));
}

// The result of AsEnum is cast straight to the enumeration, so the names have to stay in the order
// of its values: bmAdditive, third in the list, stands for 2. The managers and the renderer share
// this list.
platform::TBlendingMode AsBlendingMode(C& ctx, const V& v) {
  return static_cast<platform::TBlendingMode>(
      ctx.AsEnum(v, {"bmOpaque", "bmTransparency", "bmAdditive", "bmAlphaTest50", "bmAlphaTest100",
                     "bmModulate"}));
}

// (LifeTime, SizeScale): one life colour; its colours stay transparent black.
void AddLifeColor(TPFXLifeColors& colors, const platform::TVector& entry) {
  TPFXLifeColor& color = colors.Add();
  color.SetLifeTime(entry.x);
  color.SetSizeScale(entry.y);
}

// The side of an off-screen picture: a texture of that many pixels squared is made for it.
constexpr int kLargestRenderSide = 4096;

// Both ends are allowed: 1 and 4096 pass, 0 and 4097 are refused. The return has no condition of
// its own, so it is Fail that has to leave the function to keep a bad size from the setter.
int PositiveSize(C& ctx, const V& v) {
  const int size = ctx.AsInteger(v);
  if (size < 1) ctx.Fail("expected a size of 1 pixel or more");
  if (size > kLargestRenderSide) {
    ctx.Fail("expected a size of at most " + std::to_string(kLargestRenderSide) + " pixels");
  }
  return size;
}

// The fire keeps every particle it may ever show in one array made when this is set, and
// moves and draws each of them on every frame; past this count the show stops keeping up.
constexpr int kMostFireParticles = 65536;

// A negative count is the setter's to take as none; only a pool too large to make and
// draw is refused.
int AsFireParticles(C& ctx, const V& v) {
  // 65536 still passes and 65537 is refused before the setter could make the array; -5 is returned
  // as it is.
  const int count = ctx.AsInteger(v);
  if (count > kMostFireParticles) {
    ctx.Fail(std::to_string(count) + " particles are more than the " +
             std::to_string(kMostFireParticles) + " the fire makes room for and draws each frame");
  }
  return count;
}

void RegisterCadenced(platform::TClassRegistry& r) {
  using T = platform::TGLCadencedComponent;
  // The null factory leaves this entry as a parent for others: TGLParticleFXManager and
  // TGLFireFXManager name it, and neither lists Cadencer among its own properties.
  r.RegisterClass("TGLCadencedComponent", "TComponent", nullptr);
  r.Property<T>("TGLCadencedComponent", "Cadencer", [](T& c, const V& v, C& ctx) {
    c.SetCadencer(ctx.AsComponent<platform::TGLCadencer>(v));
  });
}

// Five classes in a chain, base first, of which the last alone has a factory. The blocks give T
// and k a scope of their own; the two must be changed together, because the property functions
// take a T& while the registry knows the class by the text in k.
void RegisterParticleManagers(platform::TClassRegistry& r) {
  {
    using T = TGLParticleFXManager;
    const std::string k = "TGLParticleFXManager";
    r.RegisterClass(k, "TGLCadencedComponent", nullptr);
    r.Property<T>(k, "Renderer", [](T& m, const V& v, C& ctx) {
      m.SetRenderer(ctx.AsComponent<TGLParticleFXRenderer>(v));
    });
    r.Property<T>(k, "BlendingMode",
                  [](T& m, const V& v, C& ctx) { m.SetBlendingMode(AsBlendingMode(ctx, v)); });
    r.Property<T>(k, "OnCreateParticle", [](T& m, const V& v, C& ctx) {
      m.OnCreateParticle = ctx.AsHandler<TPFXCreateParticleEvent>(v);
    });
  }
  {
    using T = TGLDynamicPFXManager;
    const std::string k = "TGLDynamicPFXManager";
    r.RegisterClass(k, "TGLParticleFXManager", nullptr);
    // The second argument is the number of components the property takes: 3 for an acceleration or
    // direction, 4 for a colour with its alpha, 2 for a life colour entry.
    r.Property<T>(k, "Acceleration",
                  [](T& m, const V& v, C& ctx) { m.Acceleration().SetVector(ctx.AsVector(v, 3)); });
    r.Property<T>(k, "Friction", [](T& m, const V& v, C& ctx) { m.Friction = AsFloat(ctx, v); });
  }
  {
    using T = TGLLifeColoredPFXManager;
    const std::string k = "TGLLifeColoredPFXManager";
    r.RegisterClass(k, "TGLDynamicPFXManager", nullptr);
    r.Property<T>(k, "ColorInner",
                  [](T& m, const V& v, C& ctx) { m.ColorInner().SetColor(ctx.AsVector(v, 4)); });
    r.Property<T>(k, "ColorOuter",
                  [](T& m, const V& v, C& ctx) { m.ColorOuter().SetColor(ctx.AsVector(v, 4)); });
    r.Property<T>(k, "ParticleSize",
                  [](T& m, const V& v, C& ctx) { m.ParticleSize = AsFloat(ctx, v); });
    // The whole list, replacing the default entry, as one (LifeTime, SizeScale) entry ...
    r.Property<T>(k, "LifeColors", [](T& m, const V& v, C& ctx) {
      // The value is converted before the list is cleared, so a value that is refused leaves the
      // entries as they were.
      const platform::TVector entry = ctx.AsVector(v, 2);
      m.LifeColors().Clear();
      AddLifeColor(m.LifeColors(), entry);
    });
    // ... and further entries after it, in ascending LifeTime.
    r.Property<T>(k, "LifeColors.Add", [](T& m, const V& v, C& ctx) {
      // Without a Clear() the entry joins those already there: LifeColors (1, 1) and then
      // LifeColors.Add (3, 0.5) give two entries, while an Add with no LifeColors before it keeps
      // the default entry as well.
      AddLifeColor(m.LifeColors(), ctx.AsVector(v, 2));
    });
  }
  {
    using T = TGLBaseSpritePFXManager;
    const std::string k = "TGLBaseSpritePFXManager";
    r.RegisterClass(k, "TGLLifeColoredPFXManager", nullptr);
    r.Property<T>(k, "AspectRatio",
                  [](T& m, const V& v, C& ctx) { m.SetAspectRatio(AsFloat(ctx, v)); });
    r.Property<T>(k, "Rotation", [](T& m, const V& v, C& ctx) { m.SetRotation(AsFloat(ctx, v)); });
    r.Property<T>(k, "ShareSprites", [](T& m, const V& v, C& ctx) {
      m.SetShareSprites(ctx.AsComponent<TGLBaseSpritePFXManager>(v));
    });
    r.Property<T>(k, "ColorMode", [](T& m, const V& v, C& ctx) {
      // The position in this list becomes the TSpriteColorMode value, from 0 for scmFade to 3 for
      // scmNone, so a new name belongs where its enumerator stands.
      m.SetColorMode(static_cast<TSpriteColorMode>(
          ctx.AsEnum(v, {"scmFade", "scmInner", "scmOuter", "scmNone"})));
    });
  }
  {
    using T = TGLPointLightPFXManager;
    const std::string k = "TGLPointLightPFXManager";
    r.RegisterClass(k, "TGLBaseSpritePFXManager", Factory<T>());
    r.Property<T>(k, "TexMapSize",
                  [](T& m, const V& v, C& ctx) { m.SetTexMapSize(ctx.AsInteger(v)); });
  }
}

// The fire hangs directly below the cadenced base and not below the particle managers, so it has
// to list ParticleSize again. Its colours go by other names, InnerColor and OuterColor in place of
// ColorInner and ColorOuter.
void RegisterFireManager(platform::TClassRegistry& r) {
  using T = TGLFireFXManager;
  const std::string k = "TGLFireFXManager";
  r.RegisterClass(k, "TGLCadencedComponent", Factory<T>());
  r.Property<T>(k, "FireDir",
                [](T& m, const V& v, C& ctx) { m.FireDir().SetVector(ctx.AsVector(v, 3)); });
  r.Property<T>(k, "InitialDir",
                [](T& m, const V& v, C& ctx) { m.InitialDir().SetVector(ctx.AsVector(v, 3)); });
  // Goes through AsFireParticles so that a count too large fails with a message about the setting,
  // and not in the setter's allocation.
  r.Property<T>(k, "MaxParticles",
                [](T& m, const V& v, C& ctx) { m.SetMaxParticles(AsFireParticles(ctx, v)); });
  r.Property<T>(k, "ParticleSize",
                [](T& m, const V& v, C& ctx) { m.ParticleSize = AsFloat(ctx, v); });
  r.Property<T>(k, "InnerColor",
                [](T& m, const V& v, C& ctx) { m.InnerColor().SetColor(ctx.AsVector(v, 4)); });
  r.Property<T>(k, "OuterColor",
                [](T& m, const V& v, C& ctx) { m.OuterColor().SetColor(ctx.AsVector(v, 4)); });
  r.Property<T>(k, "FireDensity",
                [](T& m, const V& v, C& ctx) { m.FireDensity = AsFloat(ctx, v); });
  r.Property<T>(k, "FireEvaporation",
                [](T& m, const V& v, C& ctx) { m.FireEvaporation = AsFloat(ctx, v); });
  r.Property<T>(k, "FireCrown", [](T& m, const V& v, C& ctx) { m.FireCrown = AsFloat(ctx, v); });
  r.Property<T>(k, "ParticleLife",
                [](T& m, const V& v, C& ctx) { m.ParticleLife = ctx.AsInteger(v); });
  r.Property<T>(k, "FireBurst", [](T& m, const V& v, C& ctx) { m.FireBurst = AsFloat(ctx, v); });
  r.Property<T>(k, "FireRadius", [](T& m, const V& v, C& ctx) { m.FireRadius = AsFloat(ctx, v); });
  r.Property<T>(k, "Disabled", [](T& m, const V& v, C& ctx) { m.Disabled = ctx.AsBoolean(v); });
  r.Property<T>(k, "Paused", [](T& m, const V& v, C& ctx) { m.Paused = ctx.AsBoolean(v); });
  r.Property<T>(k, "ParticleInterval",
                [](T& m, const V& v, C& ctx) { m.ParticleInterval = AsFloat(ctx, v); });
  r.Property<T>(k, "UseInterval",
                [](T& m, const V& v, C& ctx) { m.UseInterval = ctx.AsBoolean(v); });
  r.Property<T>(k, "NoZWrite", [](T& m, const V& v, C& ctx) { m.NoZWrite = ctx.AsBoolean(v); });
  r.Property<T>(k, "Reference", [](T& m, const V& v, C& ctx) {
    m.SetReference(ctx.AsComponent<platform::TGLBaseSceneObject>(v));
  });
}

void RegisterRenderer(platform::TClassRegistry& r) {
  using T = TGLParticleFXRenderer;
  const std::string k = "TGLParticleFXRenderer";
  r.RegisterClass(k, "TGLBaseSceneObject", Factory<T>());
  r.Property<T>(k, "ZWrite", [](T& o, const V& v, C& ctx) { o.SetZWrite(ctx.AsBoolean(v)); });
  r.Property<T>(k, "ZTest", [](T& o, const V& v, C& ctx) { o.SetZTest(ctx.AsBoolean(v)); });
  r.Property<T>(k, "ZCull", [](T& o, const V& v, C& ctx) { o.SetZCull(ctx.AsBoolean(v)); });
  r.Property<T>(k, "ZSortAccuracy", [](T& o, const V& v, C& ctx) {
    // Order matters here as well: saLow is 0 and saHigh is 4, and the cast checks nothing itself.
    o.SetZSortAccuracy(static_cast<TPFXSortAccuracy>(
        ctx.AsEnum(v, {"saLow", "saOneTenth", "saOneThird", "saOneHalf", "saHigh"})));
  });
  r.Property<T>(k, "ZMaxDistance",
                [](T& o, const V& v, C& ctx) { o.SetZMaxDistance(AsFloat(ctx, v)); });
  r.Property<T>(k, "BlendingMode",
                [](T& o, const V& v, C& ctx) { o.SetBlendingMode(AsBlendingMode(ctx, v)); });
}

void RegisterParticles(platform::TClassRegistry& r) {
  using T = TGLParticles;
  const std::string k = "TGLParticles";
  r.RegisterClass(k, "TGLImmaterialSceneObject", Factory<T>());
  r.Property<T>(k, "CubeSize", [](T& o, const V& v, C& ctx) { o.SetCubeSize(AsFloat(ctx, v)); });
  r.Property<T>(k, "EdgeColor",
                [](T& o, const V& v, C& ctx) { o.EdgeColor().SetColor(ctx.AsVector(v, 4)); });
  r.Property<T>(k, "VisibleAtRunTime",
                [](T& o, const V& v, C& ctx) { o.SetVisibleAtRunTime(ctx.AsBoolean(v)); });
  r.Property<T>(k, "ParticlePoolSize",
                [](T& o, const V& v, C& ctx) { o.SetParticlePoolSize(ctx.AsInteger(v)); });
  // The helper holds r and k by reference, which works because it is called before this function
  // returns. The member pointer is copied into the inner function, which runs later, when the
  // locals here are gone.
  const auto particleEvent = [&r, &k](const char* name, TGLParticleEvent T::*event) {
    r.Property<T>(k, name, [event](T& o, const V& v, C& ctx) {
      o.*event = ctx.AsHandler<TGLParticleEvent>(v);
    });
  };
  particleEvent("OnCreateParticle", &T::OnCreateParticle);
  particleEvent("OnActivateParticle", &T::OnActivateParticle);
  particleEvent("OnKillParticle", &T::OnKillParticle);
  particleEvent("OnDestroyParticle", &T::OnDestroyParticle);
  // A second helper is needed because the pointer to member carries the event type: a
  // TDirectRenderEvent field does not fit a TGLParticleEvent pointer.
  const auto renderEvent = [&r, &k](const char* name, TDirectRenderEvent T::*event) {
    r.Property<T>(k, name, [event](T& o, const V& v, C& ctx) {
      o.*event = ctx.AsHandler<TDirectRenderEvent>(v);
    });
  };
  renderEvent("OnBeforeRenderParticles", &T::OnBeforeRenderParticles);
  renderEvent("OnAfterRenderParticles", &T::OnAfterRenderParticles);
}

void RegisterBlur(platform::TClassRegistry& r) {
  using T = TGLBlur;
  const std::string k = "TGLBlur";
  r.RegisterClass(k, "TGLHUDSprite", Factory<T>());
  // Takes the number as the context gives it, without the narrowing to float that the four blur
  // edges below go through.
  r.Property<T>(k, "BlurDeltaTime",
                [](T& o, const V& v, C& ctx) { o.BlurDeltaTime = ctx.AsFloat(v); });
  r.Property<T>(k, "BlurLeft", [](T& o, const V& v, C& ctx) { o.BlurLeft = AsFloat(ctx, v); });
  r.Property<T>(k, "BlurTop", [](T& o, const V& v, C& ctx) { o.BlurTop = AsFloat(ctx, v); });
  r.Property<T>(k, "BlurRight", [](T& o, const V& v, C& ctx) { o.BlurRight = AsFloat(ctx, v); });
  r.Property<T>(k, "BlurBottom", [](T& o, const V& v, C& ctx) { o.BlurBottom = AsFloat(ctx, v); });
  r.Property<T>(k, "RenderWidth",
                [](T& o, const V& v, C& ctx) { o.SetRenderWidth(PositiveSize(ctx, v)); });
  r.Property<T>(k, "RenderHeight",
                [](T& o, const V& v, C& ctx) { o.SetRenderHeight(PositiveSize(ctx, v)); });
  r.Property<T>(k, "Preset", [](T& o, const V& v, C& ctx) {
    // pNone is 0 and pOverBlur is 5; with the names out of step with TGLBlurPreset a description
    // would get another preset and no error.
    o.SetPreset(static_cast<TGLBlurPreset>(
        ctx.AsEnum(v, {"pNone", "pGlossy", "pBeastView", "pOceanDepth", "pDream", "pOverBlur"})));
  });
}

}  // namespace

void RegisterEffectClasses(platform::TClassRegistry& registry) {
  RegisterCadenced(registry);
  RegisterParticleManagers(registry);
  RegisterFireManager(registry);
  RegisterRenderer(registry);
  RegisterParticles(registry);
  RegisterBlur(registry);
  // These four items are registered by type alone, apart from `registry`, and have no property
  // functions here; TGLSourcePFXEffect, for one, takes its settings from a record in
  // ReadFromFiler.
  platform::RegisterXCollectionItemClass<TGLBInertia>();
  platform::RegisterXCollectionItemClass<TGLBAcceleration>();
  platform::RegisterXCollectionItemClass<TGLSourcePFXEffect>();
  platform::RegisterXCollectionItemClass<TGLBFireFX>();
}

}  // namespace effects
