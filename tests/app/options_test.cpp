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

TEST(Options, ReadsTheViewingAndDiagnosticOptions) {
  const app::TOptions o =
      ParseOptions({"--desktop", "--size", "1920x1080", "--from", "250", "--random-at", "290",
                    "--strict-frames", "--benchmark", "--by-object", "--version"});
  EXPECT_TRUE(o.desktop);
  EXPECT_EQ(o.size, (app::TOutputSize{1920, 1080}));
  EXPECT_EQ(o.fromTick, 250);
  EXPECT_EQ(o.randomAtTick, 290);
  EXPECT_TRUE(o.strictFrames);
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
                           "--strict-frames", "--capture", "--at", "--record", "--until",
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

// Every path an option names ends up absolute in the caller's folder, spelt plainly: the
// program works from its own folder once started.
TEST(Options, PathsAreResolvedAgainstTheCallersFolder) {
  struct Case {
    std::string capture, record;
    std::string captureDir, recordPath;
  };
  const Case cases[] = {
      {"shots", "clip.mp4", "/home/u/shots", "/home/u/clip.mp4"},
      {"./a/./b/", "./v.mp4", "/home/u/a/b/", "/home/u/v.mp4"},
      {"../up", "sub/../v.mp4", "/home/u/../up", "/home/u/sub/../v.mp4"},
      {"/abs/shots", "/abs/v.mp4", "/abs/shots", "/abs/v.mp4"},
  };
  for (const Case& c : cases) {
    app::TOptions o = ParseOptions({"--capture", c.capture, "--at", "1", "--record", c.record});
    EXPECT_EQ(o.captureDir, c.capture) << "parsing keeps what was given";
    app::ResolvePaths(o, "/home/u");
    EXPECT_EQ(o.captureDir, c.captureDir);
    EXPECT_EQ(o.recordPath, c.recordPath);
  }
  app::TOptions none = ParseOptions({"--seed", "3"});
  app::ResolvePaths(none, "/home/u");
  EXPECT_TRUE(none.captureDir.empty());
  EXPECT_TRUE(none.recordPath.empty());
}

// A caller's folder that was removed cannot anchor a relative path; an absolute one still works.
TEST(Options, ARelativePathWithoutTheCallersFolderIsAnError) {
  app::TOptions absolute = ParseOptions({"--record", "/abs/v.mp4"});
  app::ResolvePaths(absolute, {});
  EXPECT_EQ(absolute.recordPath, "/abs/v.mp4");
  app::TOptions relative = ParseOptions({"--record", "v.mp4"});
  try {
    app::ResolvePaths(relative, {});
    ADD_FAILURE() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "--record: v.mp4 is relative, and the folder it is relative to is gone");
  }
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
