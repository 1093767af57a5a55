/*
 * Exercises scene objects from their own axes up to the tree that holds them: angle setters, child
 * order, absolute positions, change notices, drawing order, copying and behaviours. The drawing
 * tests replace a sprite's drawing with a log entry and call RenderChildren directly, so they
 * check which objects are drawn and in what order, not pixels. The progress tests call DoProgress
 * by hand with a time step and the new time, and look at what happens when the lists change during
 * the pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/dummy_cube.h"
#include "platform/offscreen_context.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace {

using platform::TGLDummyCube;
using platform::TGLSprite;
using platform::TGLWorld;

// Compares within a tolerance, because rotated axes carry small rounding errors.
void ExpectVec(const platform::TGLCoordinates& c, float x, float y, float z) {
  EXPECT_NEAR(c.X(), x, 1e-5f);
  EXPECT_NEAR(c.Y(), y, 1e-5f);
  EXPECT_NEAR(c.Z(), z, 1e-5f);
}

// An object starts with its direction along +z and its up along +y. A positive quarter turn about
// +y takes +z to +x, and the up vector, being the axis, stays where it is.
TEST(AngleSetters, TurnRotatesTheDirectionAboutUp) {
  TGLDummyCube o;
  o.SetTurnAngle(90.0f);
  ExpectVec(o.Direction(), 1, 0, 0);
  ExpectVec(o.Up(), 0, 1, 0);
  EXPECT_FLOAT_EQ(o.TurnAngle(), 90.0f);
  o.SetTurnAngle(180.0f);  // by the difference: another 90 degrees
  ExpectVec(o.Direction(), 0, 0, -1);
}

// Seen along the same right-handed rule, a quarter turn about +z takes +y to -x.
TEST(AngleSetters, RollRotatesUpAboutTheDirection) {
  TGLDummyCube o;
  o.SetRollAngle(90.0f);
  ExpectVec(o.Direction(), 0, 0, 1);
  ExpectVec(o.Up(), -1, 0, 0);
}

// The right axis is +x for an unrotated object, and a quarter turn about it takes +z to -y and +y
// to +z.
TEST(AngleSetters, PitchRotatesBothAboutTheRightAxis) {
  TGLDummyCube o;
  o.SetPitchAngle(90.0f);
  ExpectVec(o.Direction(), 0, -1, 0);
  ExpectVec(o.Up(), 0, 0, 1);
}

// Stored angles lie above -180 and up to 180 inclusive, so -180 is kept as 180. Whole turns are
// taken off: 190 - 360 is -170, and 540 - 360 is 180.
TEST(AngleSetters, AnglesAreKeptWithinAHalfTurn) {
  struct Case {
    float set, stored;
  };
  for (const Case c : {Case{190, -170}, Case{-190, 170}, Case{540, 180}, Case{-180, 180},
                       Case{720, 0}, Case{45, 45}}) {
    TGLDummyCube o;
    o.SetTurnAngle(c.set);
    EXPECT_FLOAT_EQ(o.TurnAngle(), c.stored) << c.set;
  }
}

TEST(AngleSetters, SmallStepsAccumulateLikeOneTurn) {
  TGLDummyCube stepped, once;
  // Each call turns the object only by the difference from the stored angle, here 1.5 degrees, and
  // 60 such steps make 90.
  for (int i = 1; i <= 60; ++i) stepped.SetTurnAngle(stepped.TurnAngle() + 1.5f);
  once.SetTurnAngle(90.0f);
  ExpectVec(stepped.Direction(), once.Direction().X(), once.Direction().Y(),
            once.Direction().Z());
}

TEST(SceneTree, MoveDownStepsOnePlaceAndStopsAtTheEnd) {
  TGLWorld world;
  auto& root = world.Objects();
  for (const char* n : {"a", "b", "c"}) root.AddNewChild<TGLDummyCube>(n);
  TGLDummyCube* a = static_cast<TGLDummyCube*>(root.Children(0));
  // Two moves bring the first of three children to the end, and the other seven must change
  // nothing. If the move wrapped around, nine of them would put it back in first place.
  for (int i = 0; i < 9; ++i) a->MoveDown();
  EXPECT_EQ(root.Children(0)->Name(), "b");
  EXPECT_EQ(root.Children(1)->Name(), "c");
  EXPECT_EQ(root.Children(2)->Name(), "a");
}

// The parent's scale applies to the child's offset before the parent's position is added: x is 1 +
// 2 * 1 = 3, while y and z are just the parent's 2 and 3.
TEST(SceneTree, AbsolutePositionComposesTheParents) {
  TGLWorld world;
  auto& parent = world.Objects().AddNewChild<TGLDummyCube>("parent");
  parent.Position().SetPoint(1, 2, 3);
  parent.Scale().SetVector(2, 2, 2);
  auto& child = parent.AddNewChild<TGLDummyCube>("child");
  child.Position().SetPoint(1, 0, 0);
  const auto p = child.AbsolutePosition();
  EXPECT_FLOAT_EQ(p.x, 3.0f);
  EXPECT_FLOAT_EQ(p.y, 2.0f);
  EXPECT_FLOAT_EQ(p.z, 3.0f);
}

TEST(SceneTree, ChangesReachTheWorldsListeners) {
  TGLWorld world;
  int notices = 0;
  world.AddChangeListener(&notices, [&] { ++notices; });
  auto& o = world.Objects().AddNewChild<TGLDummyCube>("o");
  // Adding the object may send notices of its own, so the count is taken here and only the later
  // changes are measured.
  const int afterAdd = notices;
  o.Position().SetX(4);
  o.SetVisible(false);
  o.SetVisible(false);  // unchanged: no notice
  EXPECT_EQ(notices, afterAdd + 2);
}

// Records the order in which objects draw themselves.
std::vector<std::string>* g_drawn = nullptr;

// Stands in for a real sprite when only the fact and order of drawing matter. A test must point
// g_drawn at a live vector before it renders one of these.
class TracingSprite : public TGLSprite {
 public:
  INTRO_SCENE_CLASS(TracingSprite)
  using TGLSprite::TGLSprite;
  void BuildList(platform::TRenderContextInfo&) override { g_drawn->push_back(Name()); }
};

TEST(SceneTree, BlendedTopLevelObjectsDrawLastFarthestFirst) {
  std::vector<std::string> drawn;
  g_drawn = &drawn;
  TGLWorld world;
  auto& root = world.Objects();
  auto add = [&](const char* name, platform::TBlendingMode mode, float x) -> TracingSprite& {
    auto& s = root.AddNewChild<TracingSprite>(name);
    s.Material().SetBlendingMode(mode);
    s.Position().SetPoint(x, 0, 0);
    return s;
  };
  add("near-blended", platform::bmAdditive, 10);
  add("opaque1", platform::bmOpaque, 0);
  add("far-blended", platform::bmTransparency, -10);
  add("hidden", platform::bmOpaque, 0).SetVisible(false);
  // Alpha-tested objects count as opaque here: they keep their place in tree order and are not
  // sorted by distance.
  add("opaque2", platform::bmAlphaTest50, 0);
  platform::TRenderContextInfo rci;
  platform::TGLStateCache states;
  rci.GLStates = &states;
  // From x = 15 the blended sprites at 10 and -10 are 5 and 25 units away. The farther one was
  // added later, so only sorting by distance can draw it first.
  rci.cameraPosition = platform::TVector(15, 0, 0, 1);
  // Only the order is looked at; the GL calls around it go nowhere without a context.
  root.RenderChildren(0, root.Count() - 1, rci);
  EXPECT_EQ(drawn, (std::vector<std::string>{"opaque1", "opaque2", "far-blended",
                                             "near-blended"}));
  // The vector is local to the test, so the global must not go on pointing at it.
  g_drawn = nullptr;
}

// A faded-out object is skipped only where the alpha test would drop every fragment it
// makes; whatever else it draws, and its children, still come.
TEST(SceneTree, AnObjectThatPassesNoFragmentIsNotDrawnButItsChildrenAre) {
  struct TCase {
    const char* name;
    platform::TBlendingMode blending;
    float diffuseAlpha;
    float alphaChannel;
    unsigned options;
    int texture;  // -1 disabled, else the enabled texture's mode
    bool drawn;
  };
  // A lit object uses its diffuse alpha while AlphaChannel is 1; otherwise AlphaChannel takes its
  // place, so 0.5 over a diffuse alpha of 0 is drawn and 0 over a diffuse alpha of 1 is not. An
  // unlit object goes by the diffuse alpha alone. A replacing texture brings its own alpha, so the
  // material's 0 decides nothing, while a modulating one multiplies by that 0. Opaque and modulate
  // blending are drawn even at 0.
  const TCase cases[] = {
      {"additive at 0", platform::bmAdditive, 0.0f, 1.0f, 0, -1, false},
      {"transparent below 0", platform::bmTransparency, -0.1f, 1.0f, 0, -1, false},
      {"additive barely on", platform::bmAdditive, 0.01f, 1.0f, 0, -1, true},
      {"opaque at 0", platform::bmOpaque, 0.0f, 1.0f, 0, -1, true},
      {"modulate at 0", platform::bmModulate, 0.0f, 1.0f, 0, -1, true},
      {"texture alpha replaces", platform::bmAdditive, 0.0f, 1.0f, 0, platform::tmReplace, true},
      {"texture alpha modulates", platform::bmAdditive, 0.0f, 1.0f, 0, platform::tmModulate,
       false},
      {"lit, AlphaChannel 0", platform::bmAdditive, 1.0f, 0.0f, 0, -1, false},
      {"lit, AlphaChannel over 0", platform::bmAdditive, 0.0f, 0.5f, 0, -1, true},
      {"unlit ignores AlphaChannel", platform::bmAdditive, 1.0f, 0.0f, platform::moNoLighting,
       -1, true},
      {"unlit at 0", platform::bmTransparency, 0.0f, 1.0f, platform::moNoLighting, -1, false},
  };
  const platform::TGLOffscreenContext context(8, 8);  // the texture cases build theirs
  for (const TCase& c : cases) {
    std::vector<std::string> drawn;
    g_drawn = &drawn;
    TGLWorld world;
    auto& sprite = world.Objects().AddNewChild<TracingSprite>("sprite");
    sprite.Material().SetBlendingMode(c.blending);
    sprite.Material().SetMaterialOptions(c.options);
    sprite.Material().FrontProperties().Diffuse().SetAlpha(c.diffuseAlpha);
    sprite.SetAlphaChannel(c.alphaChannel);
    if (c.texture >= 0) {
      sprite.Material().Texture().SetBlankImage(1, 1);
      sprite.Material().Texture().SetTextureMode(static_cast<platform::TGLTextureMode>(c.texture));
      sprite.Material().Texture().SetDisabled(false);
    }
    // The child keeps its default material, so it is drawn in every case and shows that skipping
    // the parent does not cut off what hangs below it.
    sprite.AddNewChild<TracingSprite>("child");
    platform::TRenderContextInfo rci;
    platform::TGLStateCache states;
    rci.GLStates = &states;
    // Both indices are inclusive, so 0 to 0 renders the one sprite.
    world.Objects().RenderChildren(0, 0, rci);
    const std::vector<std::string> expected =
        c.drawn ? std::vector<std::string>{"sprite", "child"} : std::vector<std::string>{"child"};
    EXPECT_EQ(drawn, expected) << c.name;
    // The counter has to be back at 0 whether the object was drawn or skipped; a leftover count
    // would carry over to objects rendered later with the same context info.
    EXPECT_EQ(rci.lightingDisabledCounter, 0) << c.name;
  }
  g_drawn = nullptr;
}

TEST(SceneTree, AssignCopiesTheTemplateIntoAParticle) {
  TGLWorld world;
  TGLSprite source;
  source.SetSize(2.0f, 3.0f);
  source.Position().SetPoint(1, 2, 3);
  source.TagFloat = 7.5f;
  source.SetVisible(false);
  source.Material().FrontProperties().Emission().SetColor(0.1f, 0.2f, 0.3f, 1.0f);
  int calls = 0;
  source.OnProgress = [&](platform::TObject*, double, double) { ++calls; };
  source.AddNewChild<TGLDummyCube>("child");

  // The new object has the source's own class although it is returned through a base type, which
  // is what the cast below relies on. Its values arrive only with Assign.
  auto copy = source.NewInstance();
  copy->Assign(source);
  auto& sprite = dynamic_cast<TGLSprite&>(*copy);
  EXPECT_FLOAT_EQ(sprite.Width(), 2.0f);
  EXPECT_FLOAT_EQ(sprite.Height(), 3.0f);
  ExpectVec(sprite.Position(), 1, 2, 3);
  EXPECT_FLOAT_EQ(sprite.TagFloat, 7.5f);
  EXPECT_FALSE(sprite.Visible());
  EXPECT_FLOAT_EQ(sprite.Material().FrontProperties().Emission().Green(), 0.2f);
  // A wrong count ends the test here, before the first child is used.
  ASSERT_EQ(sprite.Count(), 1);
  EXPECT_STREQ(sprite.Children(0)->ClassName(), "TGLDummyCube");
  EXPECT_EQ(sprite.Children(0)->Name(), "");  // names stay unique to the originals
  // The event handler was copied too, so progressing the copy raises the counter that the source's
  // handler captured. It runs although the copy is invisible: visibility does not hold back
  // progress.
  sprite.DoProgress({0.1, 0.1});
  EXPECT_EQ(calls, 1);
  // The copy's material is its own.
  sprite.Material().FrontProperties().Emission().SetRed(0.9f);
  EXPECT_FLOAT_EQ(source.Material().FrontProperties().Emission().Red(), 0.1f);
}

class OnlyOneItem : public platform::TGLBehaviour {
 public:
  INTRO_XITEM_CLASS(OnlyOneItem)
  bool UniqueItem() const override { return true; }
  void WriteToFiler(platform::TWriter&) const override {}
  void ReadFromFiler(platform::TReader&) override {}
};

TEST(Behaviours, ASecondUniqueItemIsRefused) {
  TGLDummyCube o;
  o.Behaviours().Add(std::make_unique<OnlyOneItem>());
  // The exception is caught by hand because its text is checked as well. That text names both the
  // refused class and the list.
  try {
    o.Behaviours().Add(std::make_unique<OnlyOneItem>());
    FAIL() << "a second unique item was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Addition of OnlyOneItem to TGLBehaviours rejected.");
  }
  // The refused item must not stay behind in the list.
  EXPECT_EQ(o.Behaviours().Count(), 1);
}

class MultiplyingBehaviour : public platform::TGLBehaviour {
 public:
  INTRO_XITEM_CLASS(MultiplyingBehaviour)
  void DoProgress(const platform::TProgressTimes&) override {
    ++runs;
    // Adding during the pass: the new item first runs in the next pass.
    Owner()->Add(std::make_unique<MultiplyingBehaviour>());
  }
  void WriteToFiler(platform::TWriter&) const override {}
  void ReadFromFiler(platform::TReader&) override {}
  // One count for all instances, since the items added during a pass cannot be reached from the
  // test. It outlives each object, so a test sets it back to 0 first.
  static inline int runs = 0;
};

TEST(Behaviours, ItemsAddedDuringAPassWaitForTheNextTick) {
  TGLDummyCube o;
  MultiplyingBehaviour::runs = 0;
  o.Behaviours().Add(std::make_unique<MultiplyingBehaviour>());
  o.DoProgress({0.1, 0.1});
  EXPECT_EQ(MultiplyingBehaviour::runs, 1);
  o.DoProgress({0.1, 0.2});
  // The first pass runs one item and leaves two. The second runs those two, for 1 + 2 = 3 runs,
  // and the two items they add wait in turn.
  EXPECT_EQ(MultiplyingBehaviour::runs, 3);
}

TEST(SceneTree, AChildMayRemoveItselfDuringProgress) {
  TGLWorld world;
  auto& parent = world.Objects().AddNewChild<TGLDummyCube>("parent");
  std::vector<std::string> visited;
  for (const char* n : {"a", "b", "c"}) {
    auto& child = parent.AddNewChild<TGLDummyCube>(n);
    // The name is captured by value because the loop variable changes with each child, while the
    // handlers run only after the loop.
    child.OnProgress = [&, n](platform::TObject* sender, double, double) {
      visited.push_back(n);
      if (std::string(n) == "b") {
        // The returned owner is dropped at once, so the child is gone after this statement and the
        // handler does nothing more with it.
        parent.Remove(dynamic_cast<platform::TGLBaseSceneObject*>(sender));
      }
    };
  }
  parent.DoProgress({0.1, 0.1});
  // Children progress from last to first. Removing b therefore shifts only c, which has already
  // had its turn, and a is neither skipped nor visited twice.
  EXPECT_EQ(visited, (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(parent.Count(), 2);
}

}  // namespace
