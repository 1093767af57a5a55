#include <gtest/gtest.h>

#include "app/options.h"

namespace {

using app::ParseOptions;

TEST(Options, NoArgumentsMeanTheScriptedShow) {
  const app::TOptions o = ParseOptions({});
  EXPECT_FALSE(o.window);
  EXPECT_FALSE(o.seed.has_value());
  EXPECT_FALSE(o.Headless());
}

TEST(Options, ReadsEveryAddition) {
  const app::TOptions o =
      ParseOptions({"--window", "--seed", "42", "--capture", "out", "--at", "12,27,50"});
  EXPECT_TRUE(o.window);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.captureDir, "out");
  EXPECT_EQ(o.captureTicks, (std::set<int>{12, 27, 50}));
  EXPECT_TRUE(o.Headless());
  EXPECT_EQ(o.EndTick(), 50);
}

TEST(Options, ARecordingEndsAfterTheOfferOfRandomModeUnlessToldOtherwise) {
  EXPECT_EQ(ParseOptions({"--record", "a.mp4"}).EndTick(), 295);
  EXPECT_EQ(ParseOptions({"--record", "a.mp4", "--until", "30"}).EndTick(), 30);
}

TEST(Options, BadArgumentsAreNamed) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--seed"}, "--seed: needs a value"},
      {{"--seed", "x"}, "--seed: 'x' is not a whole number"},
      {{"--seed", "-1"}, "--seed: '-1' is not a whole number"},
      {{"--capture", "d"}, "--capture: say at which ticks"},
      {{"--at", "5"}, "--at: goes with --capture"},
      {{"--capture", "d", "--at", "5,,6"}, "--at: '' is not a whole number"},
      {{"--fullscreen"}, "unknown argument '--fullscreen'"},
  };
  for (const Case& c : cases) {
    try {
      ParseOptions(c.args);
      ADD_FAILURE() << "accepted: " << c.args[0];
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

}  // namespace
