/*
 * Feeds argument lists to ParseOptions and checks the fields it fills, the answers derived from
 * them (Headless, EndTick, StartsPartWay) and the messages for refused input. Paths take a second
 * step: parsing keeps them as given, and ResolvePaths then anchors them to the caller's folder.
 * Bad arguments surface as std::invalid_argument from parsing, while a relative path with no
 * folder to anchor it is a std::runtime_error from resolving. Limits are tested in pairs, with
 * accepted values in one test and their refused neighbours in the table at the end.
 */
#include <gtest/gtest.h>

#include "app/options.h"
#include "show/acts.h"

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
  // The seed is optional, and an unset one compares unequal to 42, so this also proves that it was
  // given.
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.captureDir, "out");
  EXPECT_EQ(o.captureTicks, (std::set<int>{12, 27, 50}));
  EXPECT_TRUE(o.Headless());
  // With no --until, the run ends at the last tick asked for, here 50 out of 12, 27 and 50.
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
  // --random-at 290 lies before the show's own end and does not move it.
  EXPECT_EQ(o.EndTick(), show::kShowEndTick);
  // The same --benchmark with --window opens a window, so it is no longer headless.
  EXPECT_FALSE(ParseOptions({"--benchmark", "--window"}).Headless());
}

TEST(Options, HelpListsEveryOptionUnderItsGroup) {
  const std::string help = app::UsageText();
  for (const char* name : {"--window", "--desktop", "--size", "--seed", "--from", "--random-at",
                           "--strict-frames", "--particles", "--capture", "--at", "--record", "--until",
                           "--frames", "--frame-digests", "--no-audio", "--video-quality",
                           "--video-preset", "--video-threads", "--benchmark", "--version",
                           "--help"}) {
    // The spaces around the name matter: the two in front match an indented entry, and the one
    // behind keeps a longer option with the same beginning from passing for this one.
    EXPECT_NE(help.find(std::string("  ") + name + " "), std::string::npos) << name;
  }
  const std::size_t viewing = help.find("Viewing:");
  const std::size_t capture = help.find("Capture and recording:");
  const std::size_t diagnostics = help.find("Diagnostics:");
  ASSERT_NE(diagnostics, std::string::npos);
  // A heading that is not found gives npos, the largest value, and fails its less-than check. An
  // option that is not found would pass it, but the loop above has already looked for these.
  EXPECT_LT(viewing, help.find("--desktop"));
  EXPECT_LT(capture, help.find("--record"));
  // Together with the check on "Viewing:", this places --desktop between the two headings.
  EXPECT_GT(capture, help.find("--desktop"));
  EXPECT_LT(diagnostics, help.find("--benchmark"));
}

// The limits above, just inside.
TEST(Options, AcceptsWhatLiesJustInsideEachLimit) {
  EXPECT_NO_THROW(ParseOptions({"--record", "v.mp4", "--size", "16384x16000"}));
  // The refused neighbour is 16256x16256, the next even square. The line above shows that a side
  // of 16384 is accepted when the other is short enough, so the limit is not on one side alone.
  EXPECT_NO_THROW(ParseOptions({"--record", "v.mp4", "--size", "16254x16254"}));
  // --until is inclusive for captures: tick 4 is still taken, while tick 8 with the same end is
  // refused.
  EXPECT_NO_THROW(ParseOptions({"--capture", "o", "--at", "2,4", "--until", "4"}));
  // 294 is the last possible start, since the show ends at 295 and a run has to start before its
  // end.
  EXPECT_NO_THROW(ParseOptions({"--from", "294", "--record", "v.mp4"}));
  // A start beyond the show's end needs both other options: random mode to have something to run,
  // and an --until after the start. Here 99999 comes before 100000.
  EXPECT_NO_THROW(ParseOptions({"--from", "99999", "--random-at", "99999", "--record", "v.mp4",
                                "--until", "100000"}));
  // The benchmark is what makes --until acceptable in a window; a plain windowed run refuses it.
  EXPECT_NO_THROW(ParseOptions({"--window", "--benchmark", "--until", "20"}));
  EXPECT_TRUE(ParseOptions({"--record", "v.mp4", "--overwrite"}).overwrite);
}

// A range of frames is half-open and stands in for the ticks' range; its end, not the show's,
// ends the run.
TEST(Options, ReadsARangeOfFramesAndTheDigestsFile) {
  const app::TOptions o = ParseOptions(
      {"--record", "v.mp4", "--frames", "3600:7200", "--frame-digests", "d.txt"});
  EXPECT_EQ(o.fromFrame, 3600);
  EXPECT_EQ(o.untilFrame, 7200);
  EXPECT_EQ(o.digestsPath, "d.txt");
  // The range begins at frame 3600, so the run does not start from the beginning; the range 0:1
  // below does.
  EXPECT_TRUE(o.StartsPartWay());
  EXPECT_GT(o.EndTick(), 100000) << "no tick ends it";
  const app::TOptions first = ParseOptions({"--capture", "c", "--at", "1", "--frames", "0:1"});
  EXPECT_FALSE(first.StartsPartWay());
  EXPECT_EQ(first.untilFrame, 1);
  app::TOptions paths = ParseOptions({"--record", "v.mp4", "--frame-digests", "d.txt"});
  app::ResolvePaths(paths, "/home/u");
  // The digests file is resolved against the caller's folder like the other paths.
  EXPECT_EQ(paths.digestsPath, "/home/u/d.txt");
}

TEST(Options, ReadsTheVideosEncoding) {
  // Zero is a value of its own for quality and threads, not a sign that the option was left out:
  // the defaults checked below are 20 and 1.
  const app::TOptions o =
      ParseOptions({"--record", "v.mp4", "--no-audio", "--video-quality", "0", "--video-preset",
                    "veryslow", "--video-threads", "0"});
  EXPECT_TRUE(o.noAudio);
  EXPECT_EQ(o.videoQuality, 0);
  EXPECT_EQ(o.videoPreset, "veryslow");
  EXPECT_EQ(o.videoThreads, 0);
  const app::TOptions defaults = ParseOptions({"--record", "v.mp4"});
  EXPECT_FALSE(defaults.noAudio);
  EXPECT_EQ(defaults.videoQuality, 20);
  EXPECT_EQ(defaults.videoPreset, "ultrafast");
  EXPECT_EQ(defaults.videoThreads, 1);
}

TEST(Options, ARecordingEndsAfterTheOfferOfRandomModeUnlessToldOtherwise) {
  EXPECT_EQ(ParseOptions({"--record", "a.mp4"}).EndTick(), show::kShowEndTick);
  // An explicit --until replaces the show's end, even when it comes much earlier.
  EXPECT_EQ(ParseOptions({"--record", "a.mp4", "--until", "30"}).EndTick(), 30);
}

// Every path an option names ends up absolute in the caller's folder, spelt plainly: the
// program works from its own folder once started.
TEST(Options, PathsAreResolvedAgainstTheCallersFolder) {
  // The first pair holds the paths as typed, the second what they must be after resolving.
  struct Case {
    std::string capture, record;
    std::string captureDir, recordPath;
  };
  // Single dots are dropped and a trailing slash stays, but ".." is kept as typed: "sub/.." is not
  // always the folder it seems to start from, since sub may be a symbolic link. Absolute paths
  // ignore the caller's folder.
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
  // Paths that were not given must stay empty. Joined to the folder they would become "/home/u"
  // and look like something the user had asked for.
  app::TOptions none = ParseOptions({"--seed", "3"});
  app::ResolvePaths(none, "/home/u");
  EXPECT_TRUE(none.captureDir.empty());
  EXPECT_TRUE(none.recordPath.empty());
  EXPECT_TRUE(none.ffmpegProgram.empty());
  // The encoder's path is anchored too, when it is given with a folder in it.
  app::TOptions encoder = ParseOptions({"--record", "v.mp4", "--ffmpeg", "tools/ffmpeg"});
  app::ResolvePaths(encoder, "/home/u");
  EXPECT_EQ(encoder.ffmpegProgram, "/home/u/tools/ffmpeg");
}

// A caller's folder that was removed cannot anchor a relative path; an absolute one still works.
TEST(Options, ARelativePathWithoutTheCallersFolderIsAnError) {
  app::TOptions absolute = ParseOptions({"--record", "/abs/v.mp4"});
  // The empty second argument means that the caller's folder is gone; an absolute path never needs
  // it.
  app::ResolvePaths(absolute, {});
  EXPECT_EQ(absolute.recordPath, "/abs/v.mp4");
  app::TOptions relative = ParseOptions({"--record", "v.mp4"});
  try {
    app::ResolvePaths(relative, {});
    // Reached only if resolving succeeds, and ADD_FAILURE does not throw, so the catch below
    // handles only what ResolvePaths raises.
    ADD_FAILURE() << "accepted";
  } catch (const std::runtime_error& e) {
    // The message names both the option and the path as typed, so the user can tell which argument
    // to change.
    EXPECT_STREQ(e.what(), "--record: v.mp4 is relative, and the folder it is relative to is gone");
  }
}

TEST(Options, BadArgumentsAreNamed) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Each entry needs only the start of its message. Values are quoted down to the part that
  // failed: "5,,6" splits into three pieces and the empty middle one is reported as '', and "0x0"
  // is reported by its '0'. Where options conflict, the message begins with the one to change,
  // which need not be the first argument. "m.FLAC" shows that the file's ending is recognised in
  // capitals too.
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
      // Each of these once ran and reported success with part of what was asked.
      {{"--capture", "o", "--at", "2,8", "--until", "4"}, "--at: tick 8 comes after --until 4"},
      {{"--from", "350", "--record", "v.mp4"}, "--from: the show ends at tick 295; a later"},
      {{"--from", "100000"}, "--from: the show ends at tick 295"},
      {{"--from", "300", "--random-at", "300", "--record", "v.mp4"},
       "--from: tick 300 is not before the run's end at tick 300; say where it ends with --until"},
      {{"--from", "295", "--record", "v.mp4"}, "--from: tick 295 is not before the run's end"},
      {{"--from", "295", "--benchmark"}, "--from: tick 295 is not before the run's end"},
      {{"--window", "--from", "100", "--until", "103"}, "--until: ends a capture, recording or"},
      {{"--until", "3"}, "--until: ends a capture, recording or benchmark"},
      {{"--overwrite"}, "--overwrite: goes with --record or --capture"},
      {{"--record", "v.mp4", "--size", "16384x16384"},
       "--size: a recorded video of 16384x16384 is larger than ffmpeg takes"},
      {{"--record", "v.mp4", "--size", "16256x16256"}, "--size: a recorded video of 16256x16256"},
      {{"--record", "v.mp4", "--frames", "60"}, "--frames: '60' is not FIRST:END"},
      {{"--record", "v.mp4", "--frames", "60:60"}, "--frames: the end 60 is not after the first"},
      {{"--record", "v.mp4", "--frames", "9:x"}, "--frames: 'x' is not a whole number"},
      {{"--record", "v.mp4", "--frames", "-1:5"}, "--frames: '-1' is not a whole number"},
      {{"--record", "v.mp4", "--frames", "0:60", "--from", "2"},
       "--frames: goes without --from and --until"},
      {{"--record", "v.mp4", "--frames", "0:60", "--until", "2"},
       "--frames: goes without --from and --until"},
      {{"--frames", "0:60"}, "--frames: goes with --capture or --record"},
      {{"--frame-digests", "d.txt"}, "--frame-digests: goes with --capture or --record"},
      {{"--record", "m.wav", "--capture", "d", "--at", "1"}, "--capture: the music alone (m.wav)"},
      {{"--record", "m.FLAC", "--frame-digests", "d.txt"}, "--frame-digests: the music alone"},
      {{"--no-audio"}, "--no-audio: goes with --record FILE.mp4"},
      {{"--record", "m.wav", "--video-quality", "0"}, "--video-quality: goes with --record FILE.mp4"},
      {{"--record", "v.mp4", "--video-quality", "52"}, "--video-quality: '52' is not a whole number"},
      {{"--record", "v.mp4", "--video-preset", "quick"}, "--video-preset: 'quick' is not one of"},
      {{"--capture", "d", "--at", "1", "--video-threads", "2"}, "--video-threads: goes with --record"},
  };
  for (const Case& c : cases) {
    try {
      ParseOptions(c.args);
      // Only the first argument is printed, and the loop goes on to the next case.
      ADD_FAILURE() << "accepted: " << c.args[0];
    } catch (const std::invalid_argument& e) {
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test; the full message is printed when it fails.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

}  // namespace
