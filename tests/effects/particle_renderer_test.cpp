// The particle renderer's pass: depth slices, which slices are sorted, the painter's order,
// batches per run of one manager, the GL state around the pass and what a failing hook
// leaves behind.

#include <cctype>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/type_ptr.hpp>

#include "effects/particle_fx_manager.h"
#include "effects/particle_fx_renderer.h"
#include "particle_scene.h"
#include "platform/dummy_cube.h"
#include "platform/gl.h"

namespace {

using effects::TDepthSlicing;
using effects::TGLParticle;

// Notes every hook the renderer calls in a shared log, "<label> <hook>" or "<label> <ID>"
// for a drawn particle.
class RecordingManager : public effects::TGLParticleFXManager {
 public:
  INTRO_COMPONENT_CLASS(RecordingManager)
  RecordingManager(std::string label, std::vector<std::string>& log)
      : label_(std::move(label)), log_(log) {}

  // A particle `distance` units in front of the scene's camera (behind it when negative).
  TGLParticle& At(float distance) {
    // IDs count from 0 within each manager in order of creation, so "A 4" in the log is the fifth
    // particle made here by A.
    TGLParticle& p = CreateParticle();
    p.Position = {0.0f, 0.0f, -distance};
    return p;
  }

  GLenum Target = 0;
  // Called for each particle drawn, before it is noted.
  std::function<void(const TGLParticle&)> OnDraw;
  // Called when a batch begins, to note what the pass set up.
  std::function<std::string()> DescribeBatch;

  GLenum TextureTarget() const override { return Target; }
  void PrepareRendering(platform::TRenderContextInfo&) override { Note("prepare"); }
  void BeginBatch(platform::TRenderContextInfo&) override {
    // The description is taken inside the hook, so it shows the GL state that the renderer has set
    // up for this very batch.
    Note(DescribeBatch ? "begin " + DescribeBatch() : "begin");
  }
  void DrawParticle(platform::TRenderContextInfo&, const TGLParticle& p) override {
    // Runs before the note, so a particle whose callback throws leaves no entry in the log.
    if (OnDraw) OnDraw(p);
    Note(std::to_string(p.ID));
  }
  void EndBatch(platform::TRenderContextInfo&) override { Note("end"); }
  void FinishRendering(platform::TRenderContextInfo&) override { Note("finish"); }

 private:
  void Note(const std::string& what) { log_.push_back(label_ + " " + what); }
  std::string label_;
  // A reference, so several managers write to one log and the order of calls across them can be
  // checked.
  std::vector<std::string>& log_;
};

// Only the particles drawn, in drawing order.
std::vector<std::string> Drawn(const std::vector<std::string>& log) {
  std::vector<std::string> drawn;
  for (const std::string& entry : log) {
    // Takes what follows the first space, so a label must not contain one. Hook names begin with a
    // letter and IDs with a digit, which is how the two are told apart.
    const std::string what = entry.substr(entry.find(' ') + 1);
    // The cast is needed because isdigit is undefined for negative values, which a plain char can
    // hold.
    if (!what.empty() && std::isdigit(static_cast<unsigned char>(what[0]))) drawn.push_back(entry);
  }
  return drawn;
}

TEST(DepthSlicing, SpreadsTheDepthRangeOverSlicesZeroTo126) {
  // A near plane of 1 and a range of 100 keep distances from 1 to 101. Distance 41 lies 40 into
  // the range, and 40 * 126 / 100 = 50.4 is cut to slice 50.
  const TDepthSlicing slicing(1.0f, 100.0f);
  const struct {
    float distance;
    int slice;  // -1: outside the range
  } cases[] = {
      {1.2f, 0}, {41.0f, 50}, {100.9f, 125}, {101.0f, 126}, {0.5f, -1}, {101.5f, -1}, {-3.0f, -1},
  };
  for (const auto& c : cases) {
    // Keys are distances shifted by one, so the kept distances 1 to 101 have keys 2 to 102.
    const float key = c.distance + 1.0f;
    // An assertion, so that SliceOf below is asked only about keys that are kept.
    ASSERT_EQ(slicing.Keeps(key), c.slice >= 0) << c.distance;
    if (c.slice >= 0) {
      EXPECT_EQ(slicing.SliceOf(key), c.slice) << c.distance;
    }
  }
}

TEST(DepthSlicing, UsesTheGivenRange) {
  // Near plane 2 and range 10 cover distances 2 to 12, which are keys 3 to 13. Key 13 is the last
  // one inside and falls in slice 126.
  const TDepthSlicing slicing(2.0f, 10.0f);
  EXPECT_EQ(slicing.SliceOf(3.0f), 0);
  EXPECT_EQ(slicing.SliceOf(13.0f), 126);
  EXPECT_FALSE(slicing.Keeps(13.5f));
}

class RendererPass : public effectstest::ParticleScene {
 protected:
  // Declared before the managers, which hold a reference to it and so must be built after it and
  // destroyed before it.
  std::vector<std::string> log;
  RecordingManager a{"A", log};
  RecordingManager b{"B", log};
};

TEST_F(RendererPass, DrawsFarSlicesFirstAndDropsWhatIsOutOfRange) {
  a.SetRenderer(&renderer);
  // IDs follow this list from 0. With a near plane of 1 and a range of 100, IDs 0 and 5 are too
  // near, and 3 is too far. The rest are drawn from far to near: 100.9, 41 and 1.2.
  for (float distance : {0.5f, 41.0f, 1.2f, 101.5f, 100.9f, -5.0f}) a.At(distance);
  Render();
  // The distances above were chosen for this near plane; with another one the expected order would
  // mean nothing.
  ASSERT_EQ(camera.NearPlane(), 1.0f);
  EXPECT_EQ(Drawn(log), (std::vector<std::string>{"A 4", "A 1", "A 2"}));
  // The total counts the dropped particles as well, not just the three drawn.
  EXPECT_EQ(renderer.ParticleTotal(), 6);
  EXPECT_GE(renderer.GatherTime(), 0.0);
}

TEST_F(RendererPass, WithoutCullingDrawsNearParticlesInTheNearestSliceLast) {
  a.SetRenderer(&renderer);
  // Turning this off affects the near side alone: the particle at 101.5 is still dropped, while
  // those nearer than the near plane move into slice 0.
  renderer.SetZCull(false);
  for (float distance : {-5.0f, 1.2f, 50.0f, 101.5f}) a.At(distance);
  Render();
  // The one behind the camera shares slice 0 with the one at 1.2, walked last to first.
  EXPECT_EQ(Drawn(log), (std::vector<std::string>{"A 2", "A 1", "A 0"}));
}

TEST_F(RendererPass, UsesZMaxDistanceAsTheDepthRange) {
  a.SetRenderer(&renderer);
  // The range starts at the near plane, so 20 keeps distances from 1 to 21. That is why 21.5 is
  // dropped and 10 is kept.
  renderer.SetZMaxDistance(20.0f);
  for (float distance : {30.0f, 10.0f, 21.5f}) a.At(distance);
  Render();
  EXPECT_EQ(Drawn(log), (std::vector<std::string>{"A 1"}));
}

TEST_F(RendererPass, SortsOnlyTheNearSlicesItsAccuracyAsksForAndNeverAdditively) {
  // Two groups of three, one in slice 11 and one in slice 12, made out of depth order.
  const float distances[] = {10.1f, 9.9f, 10.3f, 10.9f, 10.7f, 11.1f};
  // Checks the grouping before relying on it. For example 10.3 gives 9.3 * 1.26 = 11.7, slice 11,
  // and 10.7 gives 9.7 * 1.26 = 12.2, slice 12.
  const TDepthSlicing slicing(1.0f, 100.0f);
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(slicing.SliceOf(distances[i] + 1.0f), i < 3 ? 11 : 12) << distances[i];
  }
  // Slice 12 is drawn before slice 11 in all three orders. Within an unsorted slice the particles
  // are walked from last added to first.
  const std::vector<std::string> unsorted = {"A 5", "A 4", "A 3", "A 2", "A 1", "A 0"};
  // By distance this is 11.1, 10.9, 10.7 for slice 12 and then 10.3, 10.1, 9.9 for slice 11.
  const std::vector<std::string> farthestFirst = {"A 5", "A 3", "A 4", "A 2", "A 0", "A 1"};
  // The limit for one tenth falls between the two groups: slice 11 is sorted and slice 12 keeps
  // its reversed order of creation.
  const std::vector<std::string> onlySlice11 = {"A 5", "A 4", "A 3", "A 2", "A 0", "A 1"};
  // Additive blending skips the sort even at high accuracy, as a sum of colours does not depend on
  // the order of its parts. Opaque drawing is sorted like transparency.
  const struct {
    platform::TBlendingMode blending;
    effects::TPFXSortAccuracy accuracy;
    const std::vector<std::string>& order;
  } cases[] = {
      {platform::bmAdditive, effects::saHigh, unsorted},
      {platform::bmTransparency, effects::saHigh, farthestFirst},
      {platform::bmOpaque, effects::saHigh, farthestFirst},
      {platform::bmTransparency, effects::saOneTenth, onlySlice11},
      {platform::bmTransparency, effects::saLow, unsorted},
  };
  a.SetRenderer(&renderer);
  for (float distance : distances) a.At(distance);
  // The same particles serve all the cases. The last one expects the unsorted order after sorted
  // passes, so sorting must not rearrange what the next pass gathers.
  for (const auto& c : cases) {
    renderer.SetBlendingMode(c.blending);
    renderer.SetZSortAccuracy(c.accuracy);
    log.clear();
    Render();
    EXPECT_EQ(Drawn(log), c.order) << "blending " << c.blending << ", accuracy " << c.accuracy;
  }
}

TEST_F(RendererPass, BatchesEachRunOfOneManagersParticles) {
  a.SetRenderer(&renderer);
  b.SetRenderer(&renderer);
  // B keeps target 0, so the renderer has to enable texturing for A's batches and have it off
  // again for B's.
  a.Target = GL_TEXTURE_2D;
  const auto textured = [] { return glIsEnabled(GL_TEXTURE_2D) ? "textured" : "plain"; };
  a.DescribeBatch = textured;
  b.DescribeBatch = textured;
  // The five distances fall in five different slices, so drawing goes strictly from far to near: A
  // at 50, B at 40 and 39, A at 20 and 10. The change of manager splits A into two batches, yet
  // each manager is prepared and finished once, in attachment order.
  a.At(50.0f);
  b.At(40.0f);
  b.At(39.0f);
  a.At(20.0f);
  a.At(10.0f);
  Render();
  EXPECT_EQ(log,
            (std::vector<std::string>{"A prepare", "B prepare", "A begin textured", "A 0", "A end",
                                      "B begin plain", "B 0", "B 1", "B end", "A begin textured",
                                      "A 1", "A 2", "A end", "A finish", "B finish"}));
}

TEST_F(RendererPass, DrawsInWorldCoordinatesWhereverItSitsInTheTree) {
  // A renderer under a moved, turned and scaled parent still draws with the bare view.
  auto& holder = world.Objects().AddNewChild<platform::TGLDummyCube>();
  // Each of the three changes would show in the matrix if the renderer drew with its own place in
  // the tree applied.
  holder.Position().SetPoint(5.0f, -3.0f, 2.0f);
  holder.Direction().SetVector(1.0f, 0.0f, 0.0f);
  holder.Scale().SetVector(2.0f, 2.0f, 2.0f);
  auto& nested = holder.AddNewChild<effects::TGLParticleFXRenderer>();
  a.SetRenderer(&nested);
  a.At(10.0f);
  a.At(60.0f);
  a.DescribeBatch = [this] {
    platform::TMatrix modelView;
    // GL writes the sixteen values column by column, the layout of the matrix it is read into.
    glGetFloatv(GL_MODELVIEW_MATRIX, glm::value_ptr(modelView));
    const platform::TMatrix& view = buffer.ViewMatrix();
    for (int c = 0; c < 4; ++c) {
      for (int r = 0; r < 4; ++r) {
        // A small tolerance lets rounding pass. Both returns build a std::string because a lambda
        // without a stated return type needs one type for all of them.
        if (std::abs(modelView[c][r] - view[c][r]) > 1e-5f) return std::string("moved");
      }
    }
    return std::string("view");
  };
  Render();
  EXPECT_EQ(log, (std::vector<std::string>{"A prepare", "A begin view", "A 1", "A 0", "A end",
                                           "A finish"}));
}

TEST_F(RendererPass, DrawsNothingInDesignModeOrWhenHidden) {
  a.SetRenderer(&renderer);
  a.At(10.0f);
  // Shows first that this particle is drawn under normal conditions, so the empty logs below are
  // due to the setting under test.
  Render();
  ASSERT_EQ(Drawn(log).size(), 1u);
  log.clear();
  platform::TRenderContextInfo rci = PassContext();
  // Set on a context passed straight to BuildList, and the log must stay empty: in design mode not
  // even the prepare hook is called.
  rci.designMode = true;
  renderer.BuildList(rci);
  EXPECT_TRUE(log.empty());
  renderer.SetVisible(false);
  Render();
  EXPECT_TRUE(log.empty());
}

// What the pass sets up for the managers' batches.
std::string DepthAndBlending() {
  GLboolean depthMask = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  GLint depthFunc = 0, src = 0, dst = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  glGetIntegerv(GL_BLEND_SRC, &src);
  glGetIntegerv(GL_BLEND_DST, &dst);
  std::string s;
  s += depthMask ? "depth writes" : "no depth writes";
  s += glIsEnabled(GL_DEPTH_TEST) ? ", depth test" : ", no depth test";
  s += depthFunc == GL_LEQUAL ? " lequal" : " other";
  s += glIsEnabled(GL_LIGHTING) ? ", lit" : ", unlit";
  // Named only when it is on, so an expected text without it also demands that face culling is
  // off.
  s += glIsEnabled(GL_CULL_FACE) ? ", culled" : "";
  // With blending off the factors have no effect, so they are left out.
  if (!glIsEnabled(GL_BLEND)) return s + ", no blending";
  return s + (src == GL_SRC_ALPHA && dst == GL_ONE                   ? ", additive"
              : src == GL_SRC_ALPHA && dst == GL_ONE_MINUS_SRC_ALPHA ? ", transparency"
                                                                     : ", other blending");
}

TEST_F(RendererPass, SetsDepthAndBlendingForThePassFromItsSettings) {
  const struct {
    bool zWrite, zTest;
    platform::TBlendingMode blending;
    const char* state;
  } cases[] = {
      {false, true, platform::bmAdditive, "no depth writes, depth test lequal, unlit, additive"},
      {true, true, platform::bmTransparency,
       "depth writes, depth test lequal, unlit, transparency"},
      {false, false, platform::bmAdditive,
       "no depth writes, no depth test lequal, unlit, additive"},
      // Modes that do not blend leave the scene's blending as it is: off here.
      {true, true, platform::bmOpaque, "depth writes, depth test lequal, unlit, no blending"},
  };
  a.SetRenderer(&renderer);
  a.At(10.0f);
  a.DescribeBatch = DepthAndBlending;
  // Every case sets all three properties, so nothing carries over from the case before. The depth
  // function is expected to be lequal even where the depth test is off.
  for (const auto& c : cases) {
    renderer.SetZWrite(c.zWrite);
    renderer.SetZTest(c.zTest);
    renderer.SetBlendingMode(c.blending);
    log.clear();
    Render();
    // Entry 0 is the prepare hook and entry 1 the start of the batch, so two entries must exist
    // before the next line reads the second.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[1], std::string("A begin ") + c.state);
  }
}

// The GL state a scene object after the renderer finds.
struct GLSnapshot {
  bool lighting, blend, cullFace, depthTest, texture2D, depthMask;
  // The stack depths reveal a push without its pop, which the other values might not show. The
  // polygon mode takes two elements because GL returns one for front faces and one for back faces.
  GLint depthFunc, attribDepth, matrixDepth, polygonMode[2];
  platform::TMatrix modelView;

  static GLSnapshot Take() {
    GLSnapshot s{};
    s.lighting = glIsEnabled(GL_LIGHTING);
    s.blend = glIsEnabled(GL_BLEND);
    s.cullFace = glIsEnabled(GL_CULL_FACE);
    s.depthTest = glIsEnabled(GL_DEPTH_TEST);
    s.texture2D = glIsEnabled(GL_TEXTURE_2D);
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    s.depthMask = mask;
    glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &s.attribDepth);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.matrixDepth);
    glGetIntegerv(GL_POLYGON_MODE, s.polygonMode);
    glGetFloatv(GL_MODELVIEW_MATRIX, glm::value_ptr(s.modelView));
    return s;
  }
  // Compares member by member, arrays included, and the matrix exactly: a restored matrix should
  // be the same one, not a recomputed one.
  bool operator==(const GLSnapshot&) const = default;
};

TEST_F(RendererPass, LeavesTheGLStateAsItFoundIt) {
  for (bool withManagers : {false, true}) {
    if (withManagers) {
      a.SetRenderer(&renderer);
      a.Target = GL_TEXTURE_2D;
      a.At(10.0f);
    }
    Render();
    platform::TRenderContextInfo rci = PassContext();
    // Unusual values on purpose. The pass sets its own depth function, so a renderer that went
    // back to defaults instead of to what it found would fail the comparison.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDepthFunc(GL_GREATER);
    const GLSnapshot before = GLSnapshot::Take();
    log.clear();
    renderer.BuildList(rci);
    EXPECT_EQ(GLSnapshot::Take(), before) << (withManagers ? "with" : "without") << " managers";
    // The buffer's own record of the depth mask must agree with GL, not just GL with its earlier
    // state.
    EXPECT_EQ(buffer.States().DepthWriteMask(), before.depthMask);
    // One particle makes five entries: prepare, begin, the particle, end and finish. Without
    // managers no hook is called.
    EXPECT_EQ(log.size(), withManagers ? 5u : 0u);
    // Back to filled polygons, so the next round's first render does not start from the line mode
    // set above.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  }
}

TEST_F(RendererPass, EndsCleanlyWhenAHookThrows) {
  a.SetRenderer(&renderer);
  b.SetRenderer(&renderer);
  a.At(30.0f);
  b.At(20.0f);
  Render();  // sets up the camera and the view for the passes below
  log.clear();
  // Thrown in B's first draw, after A's farther particle has been drawn and its batch closed.
  b.OnDraw = [](const TGLParticle&) { throw std::runtime_error("broken particle"); };
  platform::TRenderContextInfo rci = PassContext();
  const GLSnapshot before = GLSnapshot::Take();
  EXPECT_THROW(renderer.BuildList(rci), std::runtime_error);
  EXPECT_EQ(GLSnapshot::Take(), before);
  // The broken batch gets neither its particle nor an end, but both managers are still finished,
  // so what they set up in the prepare hook can be released.
  EXPECT_EQ(log, (std::vector<std::string>{"A prepare", "B prepare", "A begin", "A 0", "A end",
                                           "B begin", "A finish", "B finish"}));

  // The slices were emptied: the next pass draws each particle once.
  b.OnDraw = nullptr;
  log.clear();
  renderer.BuildList(rci);
  EXPECT_EQ(Drawn(log), (std::vector<std::string>{"A 0", "B 0"}));
}

}  // namespace
