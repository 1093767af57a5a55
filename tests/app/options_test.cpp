#include <gtest/gtest.h>

#include "app/options.h"

namespace {

using app::ParseOptions;

TEST(Options, NoArgumentsMeanTheScriptedShow) {
  const app::TOptions o = ParseOptions({});
  EXPECT_FALSE(o.window);
  EXPECT_FALSE(o.fullParticles);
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

TEST(Options, ReadsTheViewingAndDiagnosticOptions) {
  const app::TOptions o =
      ParseOptions({"--desktop", "--size", "1920x1080", "--from", "250", "--random-at", "290",
                    "--strict-frames", "--particles", "full", "--benchmark", "--by-object",
                    "--version"});
  EXPECT_TRUE(o.desktop);
  EXPECT_EQ(o.size, (app::TOutputSize{1920, 1080}));
  EXPECT_EQ(o.fromTick, 250);
  EXPECT_EQ(o.randomAtTick, 290);
  EXPECT_TRUE(o.strictFrames);
  EXPECT_TRUE(o.fullParticles);
  EXPECT_TRUE(o.benchmark);
  EXPECT_TRUE(o.byObject);
  EXPECT_TRUE(o.version);
  EXPECT_TRUE(o.Headless()) << "a benchmark without --window runs offscreen";
  EXPECT_EQ(o.EndTick(), 295);
  EXPECT_FALSE(ParseOptions({"--benchmark", "--window"}).Headless());
}

TEST(Options, HelpListsEveryOptionUnderItsGroup) {
  const std::string help = app::UsageText();
  for (const char* name : {"--window", "--desktop", "--size", "--seed", "--from", "--random-at",
                           "--strict-frames", "--particles", "--capture", "--at", "--record", "--until",
                           "--benchmark", "--version", "--help"}) {
    EXPECT_NE(help.find(std::string("  ") + name + " "), std::string::npos) << name;
  }
  const std::size_t viewing = help.find("Viewing:");
  const std::size_t capture = help.find("Capture and recording:");
  const std::size_t diagnostics = help.find("Diagnostics:");
  ASSERT_NE(diagnostics, std::string::npos);
  EXPECT_LT(viewing, help.find("--desktop"));
  EXPECT_LT(capture, help.find("--record"));
  EXPECT_GT(capture, help.find("--desktop"));
  EXPECT_LT(diagnostics, help.find("--benchmark"));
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
      {{"--size", "1920"}, "--size: '1920' is not WIDTHxHEIGHT"},
      {{"--size", "0x0"}, "--size: '0' is not a whole number from 64"},
      {{"--size", "99999x1080"}, "--size: '99999' is not a whole number"},
      {{"--random-at", "200"}, "--random-at: '200' is not a whole number from 288"},
      {{"--from", "100", "--until", "50"}, "--until: tick 50 is not after --from 100"},
      {{"--from", "100", "--capture", "d", "--at", "50"}, "--at: tick 50 comes before --from"},
      {{"--window", "--desktop"}, "--desktop: goes without --window"},
      {{"--by-object"}, "--by-object: goes with --benchmark"},
      {{"--particles", "half"}, "--particles: 'half' is not full"},
      {{"--record", "v.mp4", "--size", "1279x720"}, "--size: a recorded video needs an even"},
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
