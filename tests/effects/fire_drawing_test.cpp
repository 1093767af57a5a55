// The fire as drawn by its effect: nothing for fewer than two particles, in world space at
// the reference or in the owner's frame without one, each particle glowing with its share
// of life.

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "effects/fire_fx.h"
#include "platform/camera.h"
#include "platform/dummy_cube.h"
#include "platform/offscreen_context.h"
#include "platform/random.h"
#include "platform/scene_buffer.h"
#include "platform/world.h"
#include "support/image_compare.h"

namespace {

using effects::TGLBFireFX;
using effects::TGLFireFXManager;

constexpr int kSize = 256;

// Lit rows, counted the same way.
struct TLitRows {
  int bottom = kSize, top = -1;
  bool Empty() const { return top < 0; }
};

TLitRows LitRows(const std::vector<std::uint8_t>& rgba) {
  TLitRows lit;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kSize + x) * 4];
      if (p[0] + p[1] + p[2] == 0) continue;
      lit.bottom = std::min(lit.bottom, y);
      lit.top = std::max(lit.top, y);
    }
  }
  return lit;
}

struct TLitColumns {
  int left = kSize, right = -1;
  int Centre() const { return (left + right + 1) / 2; }
  bool Empty() const { return right < 0; }
};

TLitColumns LitColumns(const std::vector<std::uint8_t>& rgba) {
  TLitColumns lit;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kSize + x) * 4];
      if (p[0] + p[1] + p[2] == 0) continue;
      lit.left = std::min(lit.left, x);
      lit.right = std::max(lit.right, x);
    }
  }
  return lit;
}

// A camera 10 units up the z axis looking at the origin, an owner object carrying the fire
// effect, and a reference object for the emission point. Bursts of speed 0 and radius 0 keep
// every particle exactly on the emission point.
class FireDrawing : public ::testing::Test {
 protected:
  FireDrawing() {
    platform::GlobalRandom().Randomize(3);
    camera.Position().SetPoint(0, 0, 10);
    camera.SetTargetObject(&world.Objects());
    auto& effect = static_cast<TGLBFireFX&>(owner.Effects().Add(std::make_unique<TGLBFireFX>()));
    effect.SetManager(&fire);
    fire.FireRadius = 0;
    fire.FireDir().SetVector(0, 0, 0);
    fire.Disabled = true;
  }

  std::vector<std::uint8_t> Render() {
    buffer.Render(world, camera, kSize, kSize);
    return context.ReadPixels();
  }
  // Screen column of a point of the x axis.
  float ColumnOf(float x) {
    const platform::TGLCamera::Frustum f = camera.ComputeFrustum(kSize, kSize, 96);
    const float halfWidthAtTarget = 10 * f.right / f.nearPlane;
    return kSize / 2.0f * (1 + x / halfWidthAtTarget);
  }

  platform::TGLOffscreenContext context{kSize, kSize};
  platform::TGLWorld world;
  platform::TGLCamera& camera = world.Objects().AddNewChild<platform::TGLCamera>();
  platform::TGLDummyCube& owner = world.Objects().AddNewChild<platform::TGLDummyCube>();
  platform::TGLDummyCube& reference = world.Objects().AddNewChild<platform::TGLDummyCube>();
  TGLFireFXManager fire;
  platform::TGLViewerBuffer buffer;
};

TEST_F(FireDrawing, NeedsTwoParticlesToDrawAnything) {
  const struct {
    int particles;
    bool drawn;
  } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
  for (const auto& c : cases) {
    fire.ResetFire();
    fire.SpawnBurst(0, 0, 1, c.particles);
    ASSERT_EQ(fire.ParticleCount(), c.particles);
    EXPECT_EQ(!LitColumns(Render()).Empty(), c.drawn) << c.particles << " particles";
  }
}

TEST_F(FireDrawing, BurnsAtTheReferenceOrElseAroundItsOwner) {
  const struct {
    const char* what;
    bool withReference;
    float expectedX;
  } cases[] = {
      {"world space at the reference", true, -2.0f},
      {"the owner's frame", false, 2.0f},
  };
  owner.Position().SetPoint(2, 0, 0);
  reference.Position().SetPoint(-2, 0, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fire.SetReference(c.withReference ? &reference : nullptr);
    fire.ResetFire();
    fire.SpawnBurst(0, 0, 1, 4);
    const TLitColumns lit = LitColumns(Render());
    ASSERT_FALSE(lit.Empty());
    EXPECT_NEAR(lit.Centre(), ColumnOf(c.expectedX), 2.0f);
  }
}

// The centre of a particle glows with FireDensity x remaining life / life span squared: a
// long-lived particle is a faint one.
TEST_F(FireDrawing, GlowsByRemainingLifeOverTheSquareOfItsSpan) {
  fire.InnerColor().SetColor(1, 0, 0, 1);
  fire.ParticleSize = 1;
  fire.FireDensity = 0.25f;
  fire.SpawnBurst(0, 0, 1, 2);
  for (double age : {0.0, 0.5, 1.0}) {
    SCOPED_TRACE(age);
    if (age > 0) fire.DoProgress({0.5, age});
    float alpha = 0;
    for (int i = 0; i < 2; ++i) {
      const TGLFireFXManager::TFireParticle& p = fire.Particle(i);
      alpha += p.alpha * p.timeToLive / (p.lifeLength * p.lifeLength);
    }
    const std::vector<std::uint8_t> pixels = Render();
    const std::uint8_t* centre =
        &pixels[(static_cast<std::size_t>(kSize / 2) * kSize + kSize / 2) * 4];
    EXPECT_NEAR(centre[0], alpha * 255, 3);
    EXPECT_EQ(centre[1], 0);
  }
}

// The hexagon spans ParticleSize to each side and FireEvaporation x ParticleSize up and down
// on screen, however its owner is turned; from its inner colour at the centre it fades into
// the outer one at the rim.
TEST_F(FireDrawing, FacesTheCameraAsAHexagonOfItsSizeFadingToTheOuterColour) {
  // Drawn along the owner's own axes turned once more, the hexagon would show edge on.
  owner.SetTurnAngle(45);
  fire.ParticleSize = 1.5f;
  fire.FireEvaporation = 0.5f;
  fire.InnerColor().SetColor(1, 0, 0, 1);
  fire.OuterColor().SetColor(0, 1, 0, 1);
  fire.SpawnBurst(0, 0, 1, 2);
  const std::vector<std::uint8_t> pixels = Render();

  const TLitColumns columns = LitColumns(pixels);
  const TLitRows rows = LitRows(pixels);
  ASSERT_FALSE(columns.Empty());
  // The glow thins out to nothing at the rim, so the lit area may fall a little short of it.
  EXPECT_NEAR(columns.left, ColumnOf(-1.5f), 3.0f);
  EXPECT_NEAR(columns.right + 1, ColumnOf(1.5f), 3.0f);
  EXPECT_NEAR(rows.bottom, ColumnOf(-0.75f), 3.0f);
  EXPECT_NEAR(rows.top + 1, ColumnOf(0.75f), 3.0f);

  const auto at = [&pixels](int x, int y) {
    return &pixels[(static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4];
  };
  const std::uint8_t* centre = at(kSize / 2, kSize / 2);
  EXPECT_LT(centre[1] * 8, centre[0]) << "the outer colour reached the centre";
  const std::uint8_t* halfway = at(static_cast<int>(ColumnOf(0.75f)), kSize / 2);
  EXPECT_GT(halfway[0], 10);
  EXPECT_GT(halfway[1], 10) << "no outer colour on the way to the rim";
}

}  // namespace

namespace {

// A fire that covers much of the view only adds to the frame, so with the depth test off it
// goes through the half-resolution pass and stays within a few levels of the fire drawn in
// full; with the depth test on, each hexagon could hide behind what is drawn, and every
// pixel is the full one's.
TEST_F(FireDrawing, ALargeFireIsDrawnAtHalfResolutionOnlyWithoutTheDepthTest) {
  // Wide hexagons: a hexagon's colour runs to nothing over its span, and over a span of a
  // few pixels one pixel more or less is many levels.
  fire.FireRadius = 2.0f;
  fire.ParticleSize = 3.0f;
  fire.SpawnBurst(0, 0, 1, 12);
  for (const bool depthTest : {false, true}) {
    buffer.SetDepthTest(depthTest);
    buffer.ReducedAdditivePasses = true;
    const auto drawn = Render();
    buffer.ReducedAdditivePasses = false;
    const auto full = Render();
    const testsupport::ImageDifference d = testsupport::CompareRGBA(drawn, full);
    if (depthTest) {
      EXPECT_EQ(d.maxDifference, 0) << "depth test on";
    } else {
      EXPECT_GT(d.maxDifference, 0) << "a fire this large must take the reduced pass";
      EXPECT_LE(d.maxDifference, 8);
      EXPECT_LE(d.meanDifference, 0.5);
    }
    const TLitColumns lit = LitColumns(full);
    EXPECT_GT(lit.right - lit.left, kSize / 2) << "the fire must span much of the view";
  }
}

}  // namespace

namespace {

struct TPileCase {
  int particles;   // all on the emission point, so their boxes coincide
  bool reduced;    // whether the reduced pass must be taken
};

// A fire over much of the view whose hexagons lie only a few deep is drawn in place: adding a
// reduced target back over their bounding rectangle would cost more than it saves. Piled
// deep enough it is drawn reduced, within a few levels of the full drawing.
TEST_F(FireDrawing, TakesTheReducedPassOnlyWhereTheHexagonsPileDeep) {
  // Wide hexagons, as above: over a span of a few pixels one pixel more or less is many levels.
  fire.ParticleSize = 3.0f;
  for (const TPileCase c : {TPileCase{2, false}, TPileCase{3, false}, TPileCase{8, true}}) {
    SCOPED_TRACE(c.particles);
    fire.ResetFire();
    platform::GlobalRandom().Randomize(5);
    fire.SpawnBurst(0, 0, 1, c.particles);
    buffer.SetDepthTest(false);
    buffer.ReducedAdditivePasses = true;
    const auto drawn = Render();
    buffer.ReducedAdditivePasses = false;
    const auto full = Render();
    const TLitColumns lit = LitColumns(full);
    const TLitRows rows = LitRows(full);
    // One hexagon alone covers more than the half screen above which sprites go reduced.
    ASSERT_GT(static_cast<double>(lit.right - lit.left) * (rows.top - rows.bottom),
              0.25 * kSize * kSize);
    const testsupport::ImageDifference d = testsupport::CompareRGBA(drawn, full);
    if (!c.reduced) {
      EXPECT_EQ(d.maxDifference, 0) << "a shallow fire is drawn in place";
    } else {
      EXPECT_GT(d.maxDifference, 0) << "a deep fire takes the reduced pass";
      EXPECT_LE(d.maxDifference, 8);
      EXPECT_LE(d.meanDifference, 0.5);
    }
  }
}

}  // namespace
