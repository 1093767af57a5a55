// What a description builds: components in the form in file order, scene objects in their
// parents in file order, settings applied in file order, links by name in either direction,
// records read into behaviours and effects, and effects bound to their managers at the end.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "effects/behaviours.h"
#include "effects/fire_fx.h"
#include "effects/particle_fx_renderer.h"
#include "effects/point_light_pfx.h"
#include "effects/source_pfx_effect.h"
#include "emitter_record.h"
#include "load_fixture.h"
#include "platform/cadencer.h"
#include "platform/camera.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "scene/record_writer.h"
#include "text/bitmap_font.h"
#include "text/hud_objects.h"

namespace {

using scenetest::EmitterRecordText;
using scenetest::LoadFixture;
using scenetest::RecordOf;
using scenetest::TEmitterRecord;

// Loads well-formed descriptions through LoadFixture and inspects the objects they produce. Each
// test passes a text to Load, then fetches components by name with Get and looks at order, links,
// settings, handlers or records. Where an emitter is checked in full, RecordOf turns it back into
// plain values and two records are compared as text. A dynamic_cast followed by an ASSERT settles
// an effect's class before its members are used. ChildNames lists a parent's direct children by
// index, so it shows the order in which the parent holds them.
std::vector<std::string> ChildNames(const platform::TGLBaseSceneObject& parent) {
  std::vector<std::string> names;
  for (int i = 0; i < parent.Count(); ++i) names.push_back(parent.Children(i)->Name());
  return names;
}

using Loading = LoadFixture;

TEST_F(Loading, PlacesComponentsAndObjectsInFileOrder) {
  // The names run against the alphabet, B before A and B2 before B1, so a container sorted by name
  // would not pass.
  Load(R"(
object Timer1: TTimer
end
object World1: TGLWorld
  object B: TGLDummyCube
    object B2: TGLSprite
    end
    object B1: TGLSprite
    end
  end
  object A: TGLSprite
  end
end
object GLCadencer1: TGLCadencer
end
)");
  // Only top-level components count here: the four scene objects belong to World1's tree, though
  // the form still finds them by name.
  ASSERT_EQ(form.ComponentCount(), 3);
  EXPECT_EQ(form.Components(0)->Name(), "Timer1");
  EXPECT_EQ(form.Components(1)->Name(), "World1");
  EXPECT_EQ(form.Components(2)->Name(), "GLCadencer1");
  auto& world = Get<platform::TGLWorld>("World1");
  EXPECT_EQ(ChildNames(world.Objects()), (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(ChildNames(Get<platform::TGLBaseSceneObject>("B")),
            (std::vector<std::string>{"B2", "B1"}));
  EXPECT_EQ(Get<platform::TGLSprite>("B1").Parent(), &Get<platform::TGLBaseSceneObject>("B"));
}

TEST_F(Loading, LinksResolveWhicheverWayTheyPoint) {
  // Both links name something defined further down, so neither can be resolved when its line is
  // read. The other direction occurs in BindsEffectsToManagersDefinedAfterThem, where Lights names
  // the Renderer above it.
  Load(R"(
object GLCadencer1: TGLCadencer
  Scene = World1
end
object World1: TGLWorld
  object GLCamera1: TGLCamera
    TargetObject = GLParticles1
  end
  object GLParticles1: TGLDummyCube
  end
end
)");
  EXPECT_EQ(Get<platform::TGLCadencer>("GLCadencer1").Scene(), &Get<platform::TGLWorld>("World1"));
  EXPECT_EQ(Get<platform::TGLCamera>("GLCamera1").TargetObject(),
            &Get<platform::TGLBaseSceneObject>("GLParticles1"));
}

TEST_F(Loading, AppliesSettingsInFileOrder) {
  // A turn rotates whatever direction is set at the time; a direction set afterwards wins.
  Load(R"(
object World1: TGLWorld
  object TurnFirst: TGLSprite
    TurnAngle = 90
    Direction = (0, 0, 1)
  end
  object DirectionFirst: TGLSprite
    Direction = (0, 0, 1)
    TurnAngle = 90
  end
end
)");
  const platform::TVector turnFirst = Get<platform::TGLSprite>("TurnFirst").Direction().AsVector();
  const platform::TVector directionFirst =
      Get<platform::TGLSprite>("DirectionFirst").Direction().AsVector();
  // The later Direction replaces the turned one exactly, yet TurnAngle still reads 90 below: the
  // angle is kept apart from the vector.
  EXPECT_EQ(turnFirst, platform::TVector(0, 0, 1, 0));
  // Turned by 90 degrees, (0, 0, 1) ends on (1, 0, 0); the tolerance allows for rounding in the
  // rotation.
  EXPECT_NEAR(directionFirst.x, 1.0f, 1e-6f);
  EXPECT_NEAR(directionFirst.z, 0.0f, 1e-6f);
  EXPECT_EQ(Get<platform::TGLSprite>("TurnFirst").TurnAngle(), 90.0f);
}

TEST_F(Loading, BindsHandlersByName) {
  std::vector<std::string> calls;
  handlers["Timer1Timer"] =
      platform::TNotifyEvent([&calls](platform::TObject*) { calls.push_back("Timer1Timer"); });
  // A second handler of the same type, so that binding an entry other than the named one would
  // show in calls.
  handlers["Other"] =
      platform::TNotifyEvent([&calls](platform::TObject*) { calls.push_back("Other"); });
  Load("object Timer1: TTimer\n  OnTimer = Timer1Timer\nend\n");
  // The event is fired by hand, without moving the clock. The sender can be null because neither
  // handler looks at it.
  Get<platform::TTimer>("Timer1").OnTimer(nullptr);
  EXPECT_EQ(calls, std::vector<std::string>{"Timer1Timer"});
}

TEST_F(Loading, BindsEffectsToManagersDefinedAfterThem) {
  // Every field of the record away from its default.
  const TEmitterRecord stored{.EffectScale = 2.5f,
                              .InitialVelocity = {1, 2, 3, 0},
                              .InitialPosition = {4, 5, 6, 1},
                              .PositionDispersionRange = {2, 3, 4, 0},
                              .VelocityDispersion = 0.5f,
                              .PositionDispersion = 2.0f,
                              .ParticleInterval = 0.25f,
                              .VelocityMode = effects::svmRelative,
                              .DispersionMode = effects::sdmIsotropic,
                              .Enabled = false,
                              .RotationDispersion = 0.75f,
                              .DisabledIfOwnerInvisible = true,
                              .PositionMode = effects::spmRelative};
  Load(R"(
object World1: TGLWorld
  object Renderer: TGLParticleFXRenderer
  end
  object Text: TGLSprite
    Effects = {
)" + EmitterRecordText(stored, "Lights") +
       R"(      TGLBFireFX {
        Version = 0
        Manager = 'Fire'
      }
    }
  end
end
object Lights: TGLPointLightPFXManager
  Renderer = Renderer
end
object Fire: TGLFireFXManager
end
)");
  auto& text = Get<platform::TGLSprite>("Text");
  ASSERT_EQ(text.Effects().Count(), 2);
  auto* source = dynamic_cast<effects::TGLSourcePFXEffect*>(text.Effects()[0]);
  auto* fire = dynamic_cast<effects::TGLBFireFX*>(text.Effects()[1]);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(source->Manager, &Get<effects::TGLPointLightPFXManager>("Lights"));
  // The manager's name waits here until it can be looked up; an empty one shows that nothing is
  // left to bind.
  EXPECT_EQ(source->PendingManagerName(), "");
  EXPECT_EQ(fire->Manager(), &Get<effects::TGLFireFXManager>("Fire"));
  // The link is held at both ends: the fire manager lists the effect as its client, and the
  // renderer below lists the light manager.
  EXPECT_EQ(Get<effects::TGLFireFXManager>("Fire").Clients(),
            std::vector<effects::TGLBFireFX*>{fire});
  EXPECT_EQ(Get<effects::TGLParticleFXRenderer>("Renderer").Managers(),
            std::vector<effects::TGLParticleFXManager*>{
                &Get<effects::TGLPointLightPFXManager>("Lights")});
  // No field of stored has its default value, so one that the loader skipped would differ here,
  // and the text, with a line for each field, shows which.
  EXPECT_EQ(Text(RecordOf(*source)), Text(stored));
}

TEST_F(Loading, ReadsAnOldEmitterRecordWithDefaultsForWhatItLacks) {
  // Base version 0 has no EffectScale; emitter version 0 has no dispersion range, no
  // dispersion mode and nothing after the velocity mode.
  Load(R"(
object World1: TGLWorld
  object Text: TGLSprite
    Effects = {
      TGLSourcePFXEffect {
        BaseVersion = 0
        Manager = ''
        Version = 0
        InitialVelocity.Version = 0
        InitialVelocity.Stored = False
        InitialPosition.Version = 0
        InitialPosition.Stored = True
        InitialPosition.X = 0.0
        InitialPosition.Y = 1.0
        InitialPosition.Z = 0.0
        InitialPosition.W = 1.0
        VelocityDispersion = 0.5
        PositionDispersion = 3.0
        ParticleInterval = 0.2
        VelocityMode = 1
      }
    }
  end
end
)");
  // InitialVelocity is marked as not stored and has no components in the text, so it keeps its
  // zeros, while InitialPosition is stored and moves from (0, 0, 0) to (0, 1, 0). VelocityMode = 1
  // comes back as svmRelative.
  auto* source =
      dynamic_cast<effects::TGLSourcePFXEffect*>(Get<platform::TGLSprite>("Text").Effects()[0]);
  ASSERT_NE(source, nullptr);
  // The rest at the defaults.
  EXPECT_EQ(Text(RecordOf(*source)), Text(TEmitterRecord{.InitialPosition = {0, 1, 0, 1},
                                                         .VelocityDispersion = 0.5f,
                                                         .PositionDispersion = 3.0f,
                                                         .ParticleInterval = 0.2f,
                                                         .VelocityMode = effects::svmRelative}));
  // An empty manager name leaves the effect unbound and is no error.
  EXPECT_EQ(source->Manager, nullptr);
}

// Values the classes clamp load as the setters take them, and a short stored interval is kept
// as it was written, so a description another program made within those rules loads.
TEST_F(Loading, ClampsWhatTheSettersClampAndKeepsAStoredIntervalAsRead) {
  // Values too small are corrected here and not refused, unlike numbers that do not fit an int: a
  // cell size below 1 becomes 1, and a gap or a particle count below 0 becomes 0.
  Load(R"(
object F: TGLBitmapFont
  CharWidth = 0
  HSpace = -5
  CharHeight = -2
  VSpace = -1
  GlyphsIntervalX = -3
  GlyphsIntervalY = -4
end
object M: TGLFireFXManager
  MaxParticles = -3
end
object World1: TGLWorld
  object Text: TGLSprite
    Effects = {
)" + EmitterRecordText({.ParticleInterval = 5e-5f}, "") +
       R"(    }
  end
end
)");
  const auto& font = Get<text::TGLBitmapFont>("F");
  EXPECT_EQ(font.CharWidth(), 1);
  EXPECT_EQ(font.HSpace(), 0);
  EXPECT_EQ(font.CharHeight(), 1);
  EXPECT_EQ(font.VSpace(), 0);
  EXPECT_EQ(font.GlyphsIntervalX(), 0);
  EXPECT_EQ(font.GlyphsIntervalY(), 0);
  EXPECT_EQ(Get<effects::TGLFireFXManager>("M").MaxParticles(), 0);
  auto* source =
      dynamic_cast<effects::TGLSourcePFXEffect*>(Get<platform::TGLSprite>("Text").Effects()[0]);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->ParticleInterval(), 5e-5f);
  // And it is written back as it was read.
  scene::TRecordWriter writer(0);
  source->WriteToFiler(writer);
  const std::string written = writer.Text();
  const std::size_t at = written.find("ParticleInterval = ");
  ASSERT_NE(at, std::string::npos) << written;
  // The label with its spaces and equals sign is 19 characters long, and stof stops where the
  // number ends. The equality is exact, so the writer must print enough digits for 5e-5 to come
  // back as the same float.
  EXPECT_EQ(std::stof(written.substr(at + 19)), 5e-5f) << written;
}

TEST_F(Loading, ALaterListReplacesAnEarlierOne) {
  Load(R"(
object World1: TGLWorld
  object S: TGLSprite
    Behaviours = {
      TGLBAcceleration {
        BaseVersion = 0
        Version = 0
        Acceleration.Version = 0
        Acceleration.Stored = False
      }
    }
    Behaviours = {
    }
  end
end
)");
  // Adding the second, empty list to the first would leave a count of 1.
  EXPECT_EQ(Get<platform::TGLSprite>("S").Behaviours().Count(), 0);
}

TEST_F(Loading, ReadsDoubledQuotesAsOneAndSkipsComments) {
  // Two quotes inside the string stand for one, and a # there is plain text; outside quotes it
  // starts a comment that runs to the end of the line, also after a header or a value.
  Load(R"(
# A comment line.
object World1: TGLWorld  # and one after a header
  object Caption: TGLHUDText
    Text = 'it''s # not a comment'  # but this is
  end
end
)");
  EXPECT_EQ(Get<text::TGLHUDText>("Caption").Text(), "it's # not a comment");
}

}  // namespace
