#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "effects/particles.h"
#include "form_fixture.h"
#include "platform/cadencer.h"
#include "platform/sprite.h"
#include "platform/texture.h"

namespace {

using platform::TGLSprite;
using platform::TRandom;

class FountainTest : public show::testing::FormTest {
 protected:
  // Moves the frame clock to `seconds` since it was created and runs one of its ticks.
  static void ClockTick(platform::TVirtualClock& clock, show::Tmainform& form, double seconds) {
    clock.Advance(seconds - clock.Now());
    form.GLCadencer1->Progress();
  }

  static TGLSprite& NewParticle(effects::TGLParticles& pool) {
    platform::TGLBaseSceneObject* p = pool.CreateParticle();
    EXPECT_NE(p, nullptr);
    return dynamic_cast<TGLSprite&>(*p);
  }

  static float AlphaOf(const TGLSprite& s) {
    return s.Material().FrontProperties().Diffuse().Alpha();
  }

  static void ExpectColour(const TGLSprite& s, TRandom& probe) {
    const float r = static_cast<float>(probe.Random());
    const float g = static_cast<float>(probe.Random());
    const float b = static_cast<float>(probe.Random());
    const platform::TGLColor& e = s.Material().FrontProperties().Emission();
    EXPECT_EQ(e.Red(), r);
    EXPECT_EQ(e.Green(), g);
    EXPECT_EQ(e.Blue(), b);
    EXPECT_EQ(e.Alpha(), 1.0f);
  }
};

// Fountain 1: a random colour, invisible at birth, 1 x 1 — or, during the amok effect, a
// random whole size 0..5 in each direction — and the frame clock's time as its birth.
TEST_F(FountainTest, Fountain1ParticlesGetColourSizeAndBirthTime) {
  show::Tmainform form(application, player, random);
  ClockTick(clock, form, 3.25);
  ASSERT_DOUBLE_EQ(form.GLCadencer1->CurrentTime(), 3.25);
  std::set<std::pair<int, int>> sizes;
  for (bool amok : {false, true}) {
    SCOPED_TRACE(amok ? "amok" : "calm");
    form.State().Tick = 160;
    form.State().AmokEnd = amok ? 180 : 160;  // on while Tick is below it
    for (int i = 0; i < 60; ++i) {
      TRandom probe = random;
      TGLSprite& s = NewParticle(*form.GLParticles1);
      ExpectColour(s, probe);
      EXPECT_EQ(AlphaOf(s), 0.0f);
      if (amok) {
        const int w = probe.Random(6);
        const int h = probe.Random(6);
        EXPECT_EQ(s.Width(), static_cast<float>(w));
        EXPECT_EQ(s.Height(), static_cast<float>(h));
        sizes.insert({w, h});
      } else {
        EXPECT_EQ(s.Width(), 1.0f);
        EXPECT_EQ(s.Height(), 1.0f);
      }
      EXPECT_EQ(s.TagFloat, 3.25f);
      // No draw was taken besides those above.
      ASSERT_EQ(random.Random(1 << 20), probe.Random(1 << 20));
    }
  }
  // The amok sizes include invisible and non-square ones.
  EXPECT_TRUE(std::any_of(sizes.begin(), sizes.end(), [](auto wh) { return wh.first == 0 || wh.second == 0; }));
  EXPECT_TRUE(std::any_of(sizes.begin(), sizes.end(), [](auto wh) { return wh.first != wh.second; }));
}

// Fountain 2: a random colour, a square size 0.50 to 0.89 and, by a 1-in-2 chance, the
// picture in colour or in grey.
TEST_F(FountainTest, Fountain2ParticlesAreSquareInColourOrGrey) {
  show::Tmainform form(application, player, random);
  ClockTick(clock, form, 7.5);
  int colour = 0;
  int grey = 0;
  for (int i = 0; i < 80; ++i) {
    TRandom probe = random;
    TGLSprite& s = NewParticle(*form.GLParticles2);
    ExpectColour(s, probe);
    EXPECT_EQ(AlphaOf(s), 0.0f);
    const int k = probe.Random(40);
    EXPECT_NEAR(s.Width(), 0.5 + k / 100.0, 1e-6);
    EXPECT_EQ(s.Width(), s.Height());
    EXPECT_GE(s.Width(), 0.5f - 1e-6f);
    EXPECT_LE(s.Width(), 0.89f + 1e-6f);
    const bool inColour = probe.Random(2) == 0;
    EXPECT_EQ(s.Material().Texture().TextureFormat(),
              inColour ? platform::tfDefault : platform::tfLuminance);
    (inColour ? colour : grey) += 1;
    EXPECT_EQ(s.TagFloat, 7.5f);
    ASSERT_EQ(random.Random(1 << 20), probe.Random(1 << 20));
  }
  EXPECT_GT(colour, 0);
  EXPECT_GT(grey, 0);
}

// The fade by age: up to nearly 1 over the first second, 8/9 at one second, down to 0 at
// nine and below 0 (drawn transparent) until ten; past ten the particle is gone.
TEST_F(FountainTest, ParticlesFadeByAgeAndDieAfterTenSeconds) {
  struct TAge {
    double age;
    float alpha;
  };
  const std::vector<TAge> ages = {
      {0.0, 0.0f},   {0.25, 0.25f}, {0.999, 0.999f},  {1.0, 8.0f / 9.0f}, {4.5, 0.5f},
      {9.0, 0.0f},   {9.9, -0.1f}, {10.0, -1.0f / 9.0f},
  };
  show::Tmainform form(application, player, random);
  ClockTick(clock, form, 2.0);
  for (bool second : {false, true}) {
    SCOPED_TRACE(second ? "fountain 2" : "fountain 1");
    effects::TGLParticles& pool = second ? *form.GLParticles2 : *form.GLParticles1;
    const int before = pool.Count();
    TGLSprite& s = NewParticle(pool);
    const double birth = s.TagFloat;
    const auto progress = [&](double newTime) {
      if (second) {
        form.GLSprite2Progress(&s, 0.016, newTime);
      } else {
        form.Sprite1Progress(&s, 0.016, newTime);
      }
    };
    for (const TAge& a : ages) {
      progress(birth + a.age);
      EXPECT_NEAR(AlphaOf(s), a.alpha, 1e-6) << "age " << a.age;
      ASSERT_EQ(pool.Count(), before + 1) << "age " << a.age;
    }
    progress(birth + 10.001);
    EXPECT_EQ(pool.Count(), before);
    for (int i = 0; i < pool.Count(); ++i) EXPECT_NE(pool.Children(i), &s);
  }
}

// Through the frame clock at 60 frames a second: each particle fades as its age says and is
// removed on the first tick past ten seconds — in an invisible pool too, and whatever its
// size.
TEST_F(FountainTest, TheFrameClockAgesAndRemovesEveryParticle) {
  struct TCase {
    std::string name;
    bool second;
    bool hidePool;
    bool zeroWidth;  // made during the amok effect with a width of 0
  };
  const std::vector<TCase> cases = {
      {"fountain 1", false, false, false},
      {"fountain 1, pool hidden", false, true, false},
      {"fountain 1, 0 wide in amok", false, false, true},
      {"fountain 2", true, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::TVirtualClock caseClock;
    platform::TApplication caseApp{caseClock};
    show::Tmainform form(caseApp, player, random);
    effects::TGLParticles& pool = c.second ? *form.GLParticles2 : *form.GLParticles1;
    pool.SetVisible(!c.hidePool);
    ClockTick(caseClock, form, 1.0);
    if (c.zeroWidth) {
      form.State().Tick = 160;
      form.State().AmokEnd = 180;
      // A seed whose first amok width is 0: three colour draws, then the width.
      for (std::uint32_t seed = 0;; ++seed) {
        TRandom probe(seed);
        probe.Random();
        probe.Random();
        probe.Random();
        if (probe.Random(6) == 0) {
          random.Randomize(seed);
          break;
        }
        ASSERT_LT(seed, 1000u);
      }
    }
    TGLSprite& s = NewParticle(pool);
    const float width = s.Width();
    const float height = s.Height();
    if (c.zeroWidth) {
      ASSERT_EQ(width, 0.0f);
      form.State().AmokEnd = 161;  // the effect ends; the particle keeps its size
      form.State().Tick = 170;
    }
    const double birth = s.TagFloat;
    const int live = pool.Count();
    bool died = false;
    for (int frame = 1; frame <= 12 * 60; ++frame) {
      const double now = 1.0 + frame / 60.0;
      ClockTick(caseClock, form, now);
      const double age = now - birth;
      if (age > 10.0) {
        ASSERT_EQ(pool.Count(), live - 1) << "frame " << frame;
        ASSERT_GT(age, 10.0);
        ASSERT_LE(age, 10.0 + 1.5 / 60.0) << "killed late";
        died = true;
        break;
      }
      ASSERT_EQ(pool.Count(), live) << "killed early at age " << age;
      const double expected = age < 1.0 ? age : (9.0 - age) / 9.0;
      ASSERT_NEAR(AlphaOf(s), expected, 1e-6) << "age " << age;
      ASSERT_EQ(s.Width(), width);
      ASSERT_EQ(s.Height(), height);
    }
    EXPECT_TRUE(died);
  }
}

}  // namespace
