// The particle FX managers as the scene sets them up: defaults, clamping setters and their
// change notices, the links to renderer and shared sprites, and the registry that effects
// find them in.

#include <memory>

#include <gtest/gtest.h>

#include "effects/fire_fx.h"
#include "effects/manager_registry.h"
#include "effects/particle_fx_renderer.h"
#include "effects/point_light_pfx.h"
#include "platform/assert.h"
#include "platform/world.h"

namespace {

using effects::TGLParticleFXManager;
using effects::TGLParticleFXRenderer;
using effects::TGLPointLightPFXManager;

TEST(PointLightManager, StartsWithTheDocumentedDefaults) {
  // Constant, so the whole set of defaults is read through const getters and the two public
  // fields.
  const TGLPointLightPFXManager m;
  EXPECT_EQ(m.TexMapSize(), 5);
  EXPECT_EQ(m.ColorMode(), effects::scmInner);
  EXPECT_EQ(m.ParticleSize, 1.0f);
  EXPECT_EQ(m.ColorInner().Color(), platform::TVector(1, 1, 0, 1));
  EXPECT_EQ(m.ColorOuter().Color(), platform::TVector(0, 0, 0, 0));
  // An assertion rather than an expectation, because the next line reads item 0 and needs the list
  // to hold it.
  ASSERT_EQ(m.LifeColors().Count(), 1);
  EXPECT_EQ(m.LifeColors().Items(0).LifeTime(), 3.0f);
  EXPECT_EQ(m.AspectRatio(), 1.0f);
  EXPECT_EQ(m.Rotation(), 0.0f);
  EXPECT_EQ(m.ShareSprites(), nullptr);
  EXPECT_EQ(m.SpritesPerTexture(), effects::sptOne);
  EXPECT_EQ(m.BlendingMode(), platform::bmAdditive);
  EXPECT_EQ(m.Acceleration().AsVector(), platform::TVector(0.0f));
  EXPECT_EQ(m.Friction, 1.0f);
  EXPECT_EQ(m.Renderer(), nullptr);
  EXPECT_EQ(m.Cadencer(), nullptr);
  EXPECT_FALSE(m.FreeWhenEmpty);
}

TEST(PointLightManager, ClampsTextureSizeAndAspectRatio) {
  // Sizes are held within 3 to 9 and the nearer bound replaces anything outside: 12 is stored as
  // 9, while 1 and -4 both become 3. The bounds themselves pass unchanged.
  const struct { int set, stored; } sizes[] = {{5, 5}, {12, 9}, {9, 9}, {1, 3}, {3, 3}, {-4, 3}};
  for (const auto& c : sizes) {
    // A new manager for each case, so the value read back comes from this one call and not from an
    // earlier size.
    TGLPointLightPFXManager m;
    m.SetTexMapSize(c.set);
    EXPECT_EQ(m.TexMapSize(), c.stored) << c.set;
  }
  // The ratio is held within 0.001 to 1000. Zero and negative ratios end at the lower bound, so
  // the stored value stays positive.
  const struct {
    float set, stored;
  } ratios[] = {
      {4.0f, 4.0f}, {0.0f, 0.001f}, {-1.0f, 0.001f}, {5000.0f, 1000.0f}, {0.001f, 0.001f}};
  for (const auto& c : ratios) {
    TGLPointLightPFXManager m;
    m.SetAspectRatio(c.set);
    EXPECT_EQ(m.AspectRatio(), c.stored) << c.set;
  }
}

TEST(PointLightManager, TellsItsRendererOfChangesThatAlterTheDrawing) {
  platform::TGLWorld world;
  int repaints = 0;
  // The address of the counter serves as the key of the listener, and the same key takes it off
  // again at the end of the test.
  world.AddChangeListener(&repaints, [&repaints] { ++repaints; });
  auto& renderer = world.Objects().AddNewChild<TGLParticleFXRenderer>();
  TGLPointLightPFXManager m;
  m.SetRenderer(&renderer);
  // The cases share one manager and depend on their order. The first stores 9, so setting 9 again
  // changes nothing, and 12 is clamped to 9 before it is compared, which gives no notice either.
  const struct {
    const char* what;
    void (*change)(TGLPointLightPFXManager&);
    int notices;
  } cases[] = {
      {"texture size", [](TGLPointLightPFXManager& x) { x.SetTexMapSize(9); }, 1},
      {"same texture size", [](TGLPointLightPFXManager& x) { x.SetTexMapSize(9); }, 0},
      {"clamped to the same size", [](TGLPointLightPFXManager& x) { x.SetTexMapSize(12); }, 0},
      {"aspect ratio", [](TGLPointLightPFXManager& x) { x.SetAspectRatio(2.0f); }, 1},
      {"rotation", [](TGLPointLightPFXManager& x) { x.SetRotation(0.5f); }, 1},
      {"colour mode", [](TGLPointLightPFXManager& x) { x.SetColorMode(effects::scmFade); }, 1},
      {"blending", [](TGLPointLightPFXManager& x) { x.SetBlendingMode(platform::bmOpaque); }, 1},
      {"sprites per texture",
       [](TGLPointLightPFXManager& x) { x.SetSpritesPerTexture(effects::sptFour); }, 1},
  };
  for (const auto& c : cases) {
    // Cleared before each change, so notices from attaching the renderer or from earlier cases are
    // not counted.
    repaints = 0;
    c.change(m);
    EXPECT_EQ(repaints, c.notices) << c.what;
  }
  // The counter is destroyed before the world, so the listener must go first or the world would
  // keep a callback to a dead variable.
  world.RemoveChangeListener(&repaints);
}

TEST(PointLightManager, RefusesASharingChainThatLoopsBack) {
  TGLPointLightPFXManager a;
  TGLPointLightPFXManager b;
  TGLPointLightPFXManager c;
  a.SetName("A");
  b.SetShareSprites(&a);
  // The chain now runs from c to b to a. Linking a to c would close it through two steps, so a
  // check of the direct partner alone would miss the loop.
  c.SetShareSprites(&b);
  EXPECT_THROW(a.SetShareSprites(&c), platform::AssertionFailure);
  EXPECT_THROW(a.SetShareSprites(&a), platform::AssertionFailure);
  // A refused link leaves the old value in place, here none.
  EXPECT_EQ(a.ShareSprites(), nullptr);
}

TEST(PointLightManager, ForgetsASharedManagerThatGoes) {
  TGLPointLightPFXManager user;
  {
    // Destroyed at the end of the inner block while its user lives on. The user must drop the
    // pointer then, or it would dangle.
    TGLPointLightPFXManager owner;
    user.SetShareSprites(&owner);
    EXPECT_EQ(user.ShareSprites(), &owner);
  }
  EXPECT_EQ(user.ShareSprites(), nullptr);
}

TEST(ParticleRenderer, KeepsItsManagersInAttachmentOrder) {
  TGLParticleFXRenderer first;
  TGLParticleFXRenderer second;
  TGLPointLightPFXManager a;
  TGLPointLightPFXManager b;
  a.SetRenderer(&first);
  b.SetRenderer(&first);
  EXPECT_EQ(first.Managers(), (std::vector<TGLParticleFXManager*>{&a, &b}));
  // Attaching to another renderer also detaches from the old one, so a manager is listed by one
  // renderer at a time. The one left behind keeps its place.
  a.SetRenderer(&second);
  EXPECT_EQ(first.Managers(), std::vector<TGLParticleFXManager*>{&b});
  EXPECT_EQ(second.Managers(), std::vector<TGLParticleFXManager*>{&a});
  {
    // Leaves the list through its own destruction, without a call to SetRenderer.
    TGLPointLightPFXManager shortLived;
    shortLived.SetRenderer(&second);
    EXPECT_EQ(second.Managers().size(), 2u);
  }
  EXPECT_EQ(second.Managers(), std::vector<TGLParticleFXManager*>{&a});
}

TEST(ParticleRenderer, LeavesItsManagersWithoutARendererWhenItGoes) {
  TGLPointLightPFXManager a;
  TGLPointLightPFXManager b;
  {
    // Here the renderer goes before its managers, the reverse of the previous test, so it has to
    // clear their links itself.
    TGLParticleFXRenderer renderer;
    a.SetRenderer(&renderer);
    b.SetRenderer(&renderer);
  }
  EXPECT_EQ(a.Renderer(), nullptr);
  EXPECT_EQ(b.Renderer(), nullptr);
}

TEST(ParticleRenderer, StartsWithTheDocumentedDefaults) {
  const TGLParticleFXRenderer r;
  EXPECT_FALSE(r.ZWrite());
  EXPECT_TRUE(r.ZTest());
  EXPECT_TRUE(r.ZCull());
  EXPECT_EQ(r.ZSortAccuracy(), effects::saHigh);
  EXPECT_EQ(r.ZMaxDistance(), 0.0f);
  EXPECT_EQ(r.BlendingMode(), platform::bmAdditive);
  // The style is a set of bits, so each flag is tested by itself and others may be set beside it.
  EXPECT_TRUE(r.ObjectStyle & platform::osDirectDraw);
  EXPECT_TRUE(r.ObjectStyle & platform::osNoVisibilityCulling);
}

TEST(ManagerRegistry, FindsLiveManagersByExactNameAndClass) {
  TGLPointLightPFXManager first;
  first.SetName("Lights");
  TGLPointLightPFXManager second;
  second.SetName("Lights");
  // Names need not be unique: the earlier of the two managers answers, whether it is asked for by
  // its base class or its own.
  EXPECT_EQ(effects::ManagerRegistry::Find<TGLParticleFXManager>("Lights"), &first);
  EXPECT_EQ(effects::ManagerRegistry::Find<TGLPointLightPFXManager>("Lights"), &first);
  // Upper and lower case count as different.
  EXPECT_EQ(effects::ManagerRegistry::Find<TGLParticleFXManager>("lights"), nullptr);
  // A manager of another class does not answer to the name.
  EXPECT_EQ(effects::ManagerRegistry::Find<effects::TGLFireFXManager>("Lights"), nullptr);
  {
    // Found while it lives and no longer after the block, so the registry holds no pointer to a
    // destroyed manager.
    TGLPointLightPFXManager gone;
    gone.SetName("Gone");
    EXPECT_EQ(effects::ManagerRegistry::Find<TGLParticleFXManager>("Gone"), &gone);
  }
  EXPECT_EQ(effects::ManagerRegistry::Find<TGLParticleFXManager>("Gone"), nullptr);
}

}  // namespace
