#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "show/random_walks.h"
#include "form_fixture.h"
#include "platform/random.h"

namespace {

using platform::TRandom;

// One walk with its fixed arguments bound: value and direction in, new value out.
using TWalkFn = std::function<float(float v, bool& up, TRandom& random)>;

struct TWalkCase {
  std::string name;
  TWalkFn walk;
  float bottom;
  float top;
  float step;
  float start;
  bool startUp;
};

std::vector<TWalkCase> WalkCases() {
  return {
      {"pitch before tick 96", [](float v, bool& up, TRandom& r) { return show::PitchWalk(v, 90, up, r); },
       0.0f, 50.0f, 2.0f, 0.0f, true},
      {"pitch from tick 96", [](float v, bool& up, TRandom& r) { return show::PitchWalk(v, 200, up, r); },
       0.0f, 50.0f, 2.0f, 0.0f, true},
      {"roll before tick 120", [](float v, bool& up, TRandom& r) { return show::RollWalk(v, 80, up, r); },
       -0.7f, 0.7f, 0.004f, 0.0f, true},
      {"roll from tick 120", [](float v, bool& up, TRandom& r) { return show::RollWalk(v, 120, up, r); },
       -0.7f, 0.7f, 0.0004f, 0.0f, true},
      {"alpha", [](float v, bool& up, TRandom& r) { return show::AlphaWalk(v, up, r, {}); },
       0.0f, 1.0f, 0.03f, 0.0f, true},
      {"focal", [](float v, bool& up, TRandom& r) { return show::FocalWalk(v, 90.0f, 200.0f, up, r); },
       90.0f, 200.0f, 0.5f, 146.42857f, true},
      {"focal, narrow screen", [](float v, bool& up, TRandom& r) { return show::FocalWalk(v, 70.3125f, 156.25f, up, r); },
       70.3125f, 156.25f, 0.5f, 114.397f, true},
      {"interval",
       [](float v, bool& up, TRandom& r) { return static_cast<float>(show::IntervalWalk(static_cast<int>(v), up, r)); },
       75.0f, 290.0f, 1.0f, 200.0f, false},
  };
}

// Many seeded steps: the value never leaves its bounds, moves one step the way it is headed
// unless held at a bound, and turns only at a bound — at both of them, more than once.
TEST(RandomWalkTest, EveryWalkStaysInItsBoundsAndTurnsOnlyAtThem) {
  for (const TWalkCase& c : WalkCases()) {
    SCOPED_TRACE(c.name);
    TRandom random(12345);
    float v = c.start;
    bool up = c.startUp;
    int turnsDown = 0;
    int turnsUp = 0;
    const float slack = c.step * 1e-3f + std::abs(c.top) * 1e-6f;
    for (int i = 0; i < 40000; ++i) {
      const bool wasUp = up;
      const float next = c.walk(v, up, random);
      ASSERT_GE(next, c.bottom) << "call " << i;
      ASSERT_LE(next, c.top) << "call " << i;
      if (wasUp && !up) {
        ASSERT_GE(v, c.top) << "turned down below the top at call " << i;
        ++turnsDown;
      }
      if (!wasUp && up) {
        ASSERT_LE(v, c.bottom) << "turned up above the bottom at call " << i;
        ++turnsUp;
      }
      const float expected = up ? std::min(v + c.step, c.top) : std::max(v - c.step, c.bottom);
      ASSERT_NEAR(next, expected, slack) << "call " << i;
      v = next;
    }
    EXPECT_GE(turnsDown, 2);
    EXPECT_GE(turnsUp, 2);
  }
}

TEST(RandomWalkTest, WalksStartWithTheirOwnDirections) {
  const show::TWalkDirections d;
  EXPECT_TRUE(d.pitchUp);
  EXPECT_TRUE(d.rollUp);
  EXPECT_TRUE(d.alphaUp);
  EXPECT_TRUE(d.focalUp);
  EXPECT_FALSE(d.intervalUp);
}

// At a bound the walk draws one chance of 1 in n and turns exactly when it comes up 0;
// otherwise it stays held at the bound. Each row is tried over many seeds so both outcomes
// are seen.
struct TChanceCase {
  std::string name;
  TWalkFn walk;
  float at;         // the bound the walk stands on
  bool up;          // heading into that bound
  int chance;       // n
  float turnedTo;   // the value after turning
};

TEST(RandomWalkTest, AtABoundTheTurnIsOneChanceInN) {
  const std::vector<TChanceCase> cases = {
      {"pitch top, tick 95", [](float v, bool& up, TRandom& r) { return show::PitchWalk(v, 95, up, r); },
       50.0f, true, 5, 48.0f},
      {"pitch top, tick 96", [](float v, bool& up, TRandom& r) { return show::PitchWalk(v, 96, up, r); },
       50.0f, true, 40, 48.0f},
      {"pitch bottom, tick 95", [](float v, bool& up, TRandom& r) { return show::PitchWalk(v, 95, up, r); },
       0.0f, false, 5, 2.0f},
      {"pitch bottom, tick 96", [](float v, bool& up, TRandom& r) { return show::PitchWalk(v, 96, up, r); },
       0.0f, false, 40, 2.0f},
      {"roll top", [](float v, bool& up, TRandom& r) { return show::RollWalk(v, 100, up, r); },
       0.7f, true, 2, static_cast<float>(0.7f - 0.004L)},
      {"roll bottom", [](float v, bool& up, TRandom& r) { return show::RollWalk(v, 100, up, r); },
       -0.7f, false, 2, static_cast<float>(-0.7f + 0.004L)},
      {"roll top, slow", [](float v, bool& up, TRandom& r) { return show::RollWalk(v, 150, up, r); },
       0.7f, true, 2, static_cast<float>(0.7f - 0.0004L)},
      {"alpha top", [](float v, bool& up, TRandom& r) { return show::AlphaWalk(v, up, r, {}); },
       1.0f, true, 20, 0.97f},
      {"alpha bottom", [](float v, bool& up, TRandom& r) { return show::AlphaWalk(v, up, r, {}); },
       0.0f, false, 2, 0.03f},
      {"focal top", [](float v, bool& up, TRandom& r) { return show::FocalWalk(v, 90.0f, 200.0f, up, r); },
       200.0f, true, 2, 199.5f},
      {"focal bottom", [](float v, bool& up, TRandom& r) { return show::FocalWalk(v, 90.0f, 200.0f, up, r); },
       90.0f, false, 2, 90.5f},
      {"interval top",
       [](float v, bool& up, TRandom& r) { return static_cast<float>(show::IntervalWalk(static_cast<int>(v), up, r)); },
       290.0f, true, 40, 289.0f},
      {"interval bottom",
       [](float v, bool& up, TRandom& r) { return static_cast<float>(show::IntervalWalk(static_cast<int>(v), up, r)); },
       75.0f, false, 40, 76.0f},
  };
  for (const TChanceCase& c : cases) {
    SCOPED_TRACE(c.name);
    int turned = 0;
    int held = 0;
    for (std::uint32_t seed = 0; seed < 400; ++seed) {
      TRandom probe(seed);
      const bool expectTurn = probe.Random(c.chance) == 0;
      TRandom random(seed);
      bool up = c.up;
      const float next = c.walk(c.at, up, random);
      if (expectTurn) {
        ++turned;
        EXPECT_EQ(up, !c.up) << "seed " << seed;
        EXPECT_FLOAT_EQ(next, c.turnedTo) << "seed " << seed;
      } else {
        ++held;
        EXPECT_EQ(up, c.up) << "seed " << seed;
        EXPECT_EQ(next, c.at) << "held at the bound, seed " << seed;
      }
      // Exactly one draw was taken.
      EXPECT_EQ(random.Random(1000000), probe.Random(1000000)) << "seed " << seed;
    }
    EXPECT_GT(turned, 0);
    EXPECT_GT(held, 0);
  }
}

// Between the bounds, and at a bound the walk is heading away from, no chance is drawn: the
// show's one generator must not be disturbed.
TEST(RandomWalkTest, NoChanceIsDrawnAwayFromTheTestedBound) {
  struct TCase {
    std::string name;
    std::function<float(bool& up, TRandom& r)> call;
    bool up;
  };
  const std::vector<TCase> cases = {
      {"pitch mid", [](bool& up, TRandom& r) { return show::PitchWalk(24.0f, 90, up, r); }, true},
      {"pitch 49 (not 50)", [](bool& up, TRandom& r) { return show::PitchWalk(49.0f, 90, up, r); }, true},
      {"roll mid", [](bool& up, TRandom& r) { return show::RollWalk(0.69f, 90, up, r); }, true},
      {"alpha mid", [](bool& up, TRandom& r) { return show::AlphaWalk(0.99f, up, r, {}); }, true},
      {"focal mid", [](bool& up, TRandom& r) { return show::FocalWalk(199.9f, 90.0f, 200.0f, up, r); }, true},
      {"interval 76", [](bool& up, TRandom& r) { return static_cast<float>(show::IntervalWalk(76, up, r)); }, false},
      {"interval 289", [](bool& up, TRandom& r) { return static_cast<float>(show::IntervalWalk(289, up, r)); }, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TRandom random(77);
    TRandom probe(77);
    bool up = c.up;
    c.call(up, random);
    EXPECT_EQ(up, c.up);
    EXPECT_EQ(random.Random(1000000), probe.Random(1000000));
  }
}

TEST(RandomWalkTest, PitchHeldAtTheTopRetriesOnTheNextCall) {
  // A seed whose first 1-in-5 chance fails and whose second succeeds.
  std::uint32_t seed = 0;
  for (;; ++seed) {
    TRandom probe(seed);
    if (probe.Random(5) != 0 && probe.Random(5) == 0) break;
    ASSERT_LT(seed, 1000u);
  }
  TRandom random(seed);
  bool up = true;
  EXPECT_EQ(show::PitchWalk(50.0f, 80, up, random), 50.0f);
  EXPECT_TRUE(up);
  EXPECT_EQ(show::PitchWalk(50.0f, 80, up, random), 48.0f);
  EXPECT_FALSE(up);
}

TEST(RandomWalkTest, AlphaAtZeroPicksATitleOnlyWhenItTurnsUp) {
  int picks = 0;
  int turns = 0;
  for (std::uint32_t seed = 0; seed < 100; ++seed) {
    TRandom probe(seed);
    const bool expectTurn = probe.Random(2) == 0;
    TRandom random(seed);
    bool up = false;
    int picked = 0;
    const float next = show::AlphaWalk(0.0f, up, random, [&] {
      ++picked;
      EXPECT_FALSE(up) << "the title is picked before the walk turns";
    });
    EXPECT_EQ(picked, expectTurn ? 1 : 0) << "seed " << seed;
    EXPECT_EQ(up, expectTurn);
    EXPECT_FLOAT_EQ(next, expectTurn ? 0.03f : 0.0f);
    picks += picked;
    turns += expectTurn;
  }
  EXPECT_EQ(picks, turns);
  EXPECT_GT(turns, 0);
  EXPECT_LT(turns, 100);
  // Fading in takes 34 calls from 0 to 1; only the call at 0 may pick (its bottom test
  // holds whichever way the walk is headed).
  TRandom random(5);
  bool up = true;
  float v = 0.0f;
  int calls = 0;
  int picksOnTheWay = 0;
  while (v < 1.0f) {
    v = show::AlphaWalk(v, up, random, [&] { picksOnTheWay += calls == 0 ? 0 : 1; });
    ASSERT_LT(++calls, 100);
  }
  EXPECT_EQ(calls, 34);
  EXPECT_EQ(picksOnTheWay, 0);
  EXPECT_EQ(v, 1.0f);
}

TEST(RandomWalkTest, IntervalWalksDownFrom200ToIts75msFloorWithoutDrawing) {
  TRandom random(9);
  TRandom probe(9);
  bool up = show::TWalkDirections{}.intervalUp;
  int v = 200;
  for (int i = 1; i <= 125; ++i) {
    v = show::IntervalWalk(v, up, random);
    ASSERT_EQ(v, 200 - i);
  }
  EXPECT_EQ(v, 75);
  EXPECT_EQ(random.Random(1000000), probe.Random(1000000));
}

TEST(RandomWalkTest, RollStepIsTenTimesSmallerFromTick120) {
  TRandom random(3);
  bool up = true;
  EXPECT_FLOAT_EQ(show::RollWalk(0.1f, 119, up, random), 0.104f);
  EXPECT_FLOAT_EQ(show::RollWalk(0.1f, 120, up, random), 0.1004f);
  up = false;
  EXPECT_FLOAT_EQ(show::RollWalk(0.1f, 119, up, random), 0.096f);
  EXPECT_FLOAT_EQ(show::RollWalk(0.1f, 120, up, random), 0.0996f);
}

// The form's walks keep their directions between calls and are driven from their ticks on.
class FormWalkTest : public show::testing::FormTest {};

TEST_F(FormWalkTest, TheTimerIntervalWalksFromTick166Only) {
  show::Tmainform form(application, player, random);
  form.AddTitle("Vantul", 3.0f);
  form.State().PresentsDone = true;
  form.State().CaptionEnd = 1000;  // keep the schedule's captions out of the way
  form.Timer1->SetInterval(200);
  form.State().TickAccumulator = 16400;
  for (;;) {
    form.Timer1Timer(form.Timer1);
    if (form.State().Tick >= 166) break;
    ASSERT_EQ(form.Timer1->Interval(), 200) << "tick " << form.State().Tick;
  }
  // From the first event of tick 166 one millisecond less per event, and no event takes it
  // outside 75..290.
  int expected = 199;
  while (form.State().Tick < 250) {
    ASSERT_GE(form.Timer1->Interval(), 75);
    ASSERT_LE(form.Timer1->Interval(), 290);
    if (expected >= 75) {
      ASSERT_EQ(form.Timer1->Interval(), expected) << "tick " << form.State().Tick;
      --expected;
    }
    form.Timer1Timer(form.Timer1);
  }
  EXPECT_LT(expected, 75);
}

}  // namespace
