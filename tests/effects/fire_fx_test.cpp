// The fire manager's settings and the links between it, its effects and its reference
// object; the fire effect's record and its binding by name once loading ends.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "effects/fire_fx.h"
#include "effects/point_light_pfx.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "record_text.h"

namespace {

using effects::TGLBFireFX;
using effects::TGLFireFXManager;
using platform::TVector;

// Checks the fire manager's defaults and the two-way link between a manager and its effects.
// SetManager on an effect also edits the manager's client list, and destroying either side clears
// the link held by the other. A tick of the manager reaches the scene through that list. In a
// record the link is only a name: reading keeps it as pending, and Loaded must follow to turn it
// into a pointer.
TEST(FireManager, StartsWithTheDocumentedDefaults) {
  TGLFireFXManager m;
  EXPECT_EQ(m.FireDir().AsVector(), TVector(0, 0.5f, 0, 0));
  EXPECT_EQ(m.InitialDir().AsVector(), TVector(0, 1, 0, 0));
  EXPECT_EQ(m.Cadencer(), nullptr);
  EXPECT_EQ(m.MaxParticles(), 256);
  EXPECT_EQ(m.ParticleSize, 1.0f);
  EXPECT_EQ(m.InnerColor().Color(), TVector(1, 1, 0, 1));
  EXPECT_EQ(m.OuterColor().Color(), TVector(1, 0.5f, 0, 1));
  EXPECT_EQ(m.FireDensity, 1.0f);
  EXPECT_EQ(m.FireEvaporation, 0.86f);
  EXPECT_EQ(m.FireCrown, 0.0f);
  EXPECT_EQ(m.ParticleLife, 3);
  EXPECT_EQ(m.FireBurst, 0.0f);
  EXPECT_EQ(m.FireRadius, 1.0f);
  EXPECT_FALSE(m.Disabled);
  EXPECT_FALSE(m.Paused);
  EXPECT_EQ(m.ParticleInterval, 0.1f);
  EXPECT_TRUE(m.UseInterval);
  EXPECT_TRUE(m.NoZWrite);
  EXPECT_EQ(m.Reference(), nullptr);
  EXPECT_TRUE(m.Clients().empty());
}

TEST(FireManager, CountsANegativeCapacityAsNone) {
  const struct { int set, stored; } cases[] = {{512, 512}, {0, 0}, {-3, 0}, {256, 256}};
  // One manager runs through the whole table, so the closing 256 also shows that a capacity of 0
  // can be raised again.
  TGLFireFXManager m;
  for (const auto& c : cases) {
    m.SetMaxParticles(c.set);
    EXPECT_EQ(m.MaxParticles(), c.stored) << c.set;
  }
}

TEST(FireManager, ForgetsAReferenceObjectThatGoes) {
  TGLFireFXManager m;
  {
    platform::TGLSprite anchor;
    m.SetReference(&anchor);
    EXPECT_EQ(m.Reference(), &anchor);
  }
  EXPECT_EQ(m.Reference(), nullptr);
}

// Each tick asks for a repaint through every client's owner, whether or not the fire moved.
TEST(FireManager, TellsEachClientsOwnerOfEveryTick) {
  platform::TGLWorld world;
  // Declared after the world, the manager is destroyed first, while the effects owned by the
  // world's objects still exist and can be unlinked.
  TGLFireFXManager m;
  for (int i = 0; i < 2; ++i) {
    auto& owner = world.Objects().AddNewChild<platform::TGLSprite>();
    static_cast<TGLBFireFX&>(owner.Effects().Add(std::make_unique<TGLBFireFX>())).SetManager(&m);
  }
  // This third effect has no manager and so is nobody's client; a tick must give 2 notices, not 3.
  world.Objects().AddNewChild<platform::TGLSprite>().Effects().Add(std::make_unique<TGLBFireFX>());
  int notices = 0;
  world.AddChangeListener(&notices, [&notices] { ++notices; });
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "burning");
    m.Paused = paused;
    notices = 0;
    m.DoProgress({0.02, 1.0});
    EXPECT_EQ(notices, 2);
  }
  // The counter is destroyed before the world, so the listener that writes to it has to go first.
  // Its address serves as the key for adding and removing.
  world.RemoveChangeListener(&notices);
}

TEST(FireEffect, JoinsAndLeavesItsManagersClients) {
  TGLFireFXManager first;
  TGLFireFXManager second;
  TGLBFireFX a;
  TGLBFireFX b;
  a.SetManager(&first);
  b.SetManager(&first);
  // Clients are listed in the order they joined.
  EXPECT_EQ(first.Clients(), (std::vector<TGLBFireFX*>{&a, &b}));
  a.SetManager(&second);
  EXPECT_EQ(first.Clients(), std::vector<TGLBFireFX*>{&b});
  EXPECT_EQ(second.Clients(), std::vector<TGLBFireFX*>{&a});
  {
    TGLBFireFX gone;
    gone.SetManager(&second);
  }
  EXPECT_EQ(second.Clients(), std::vector<TGLBFireFX*>{&a});
}

TEST(FireEffect, IsLeftWithoutAManagerWhenTheManagerGoes) {
  TGLBFireFX a;
  TGLBFireFX b;
  {
    TGLFireFXManager m;
    a.SetManager(&m);
    b.SetManager(&m);
  }
  EXPECT_EQ(a.Manager(), nullptr);
  EXPECT_EQ(b.Manager(), nullptr);
}

TEST(FireEffect, CopiesTheManagerOfAnotherFireEffect) {
  TGLFireFXManager m;
  TGLBFireFX source;
  source.Name = "burn";
  source.SetManager(&m);
  TGLBFireFX copy;
  copy.Assign(source);
  EXPECT_EQ(copy.Manager(), &m);
  EXPECT_EQ(copy.Name, "burn");
  // Assigning joins the copy to the manager behind the source, which stays a client itself.
  EXPECT_EQ(m.Clients(), (std::vector<TGLBFireFX*>{&source, &copy}));
  EXPECT_EQ(copy.FriendlyName(), "FireFX");
  EXPECT_EQ(copy.FriendlyDescription(), "Fire FX");
}

TEST(FireEffect, StoresItsManagerByNameAndBindsItOnceLoaded) {
  TGLFireFXManager m;
  m.SetName("GLFireFXManager1");
  TGLBFireFX original;
  original.SetManager(&m);
  EXPECT_EQ(effectstest::WriteRecord(original), "Version = 0\nManager = 'GLFireFXManager1'\n");

  TGLBFireFX copy;
  effectstest::ReadRecord(copy, effectstest::WriteRecord(original));
  EXPECT_EQ(copy.Manager(), nullptr);  // not before loading ends
  EXPECT_EQ(copy.PendingManagerName(), "GLFireFXManager1");
  copy.Loaded();
  EXPECT_EQ(copy.Manager(), &m);
  EXPECT_EQ(copy.PendingManagerName(), "");

  TGLBFireFX unbound;
  // Without a manager the record still has its Manager line, with an empty name.
  EXPECT_EQ(effectstest::WriteRecord(unbound), "Version = 0\nManager = ''\n");
}

TEST(FireEffect, StaysUnboundWhenNoFireManagerHasTheName) {
  // A particle manager of the name is not a fire manager.
  effects::TGLPointLightPFXManager lights;
  lights.SetName("GLFireFXManager1");
  TGLBFireFX effect;
  effectstest::ReadRecord(effect, "Version = 0\nManager = 'GLFireFXManager1'");
  effect.Loaded();
  EXPECT_EQ(effect.Manager(), nullptr);
  // A failed lookup uses up the pending name just as a successful one does.
  EXPECT_EQ(effect.PendingManagerName(), "");
}

TEST(FireEffect, RefusesANewerRecord) {
  TGLBFireFX effect;
  // The effect writes version 0, the highest it accepts, so 1 is the first version to be refused.
  EXPECT_EQ(effectstest::ReadError(effect, "Version = 1\nManager = ''"),
            "version 1 is newer than this program reads (0)");
}

}  // namespace
