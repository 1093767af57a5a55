// The recording and capture tools as a user meets them: the real program, its messages on
// standard error, its exit status and what it leaves on the disk.

#include <gtest/gtest.h>

#include "support/whole_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A private folder per test, standing in for the system's temporary folder as well.
class Recording : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("pelmit-recording-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "tmp");
    fs::create_directories(root_ / "out");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Everything in `folder`, hidden names included.
  static std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  fs::path root_;
};

// The program started with its standard error on a pipe (so not a terminal), TMPDIR on the
// test's folder and PATH as given.
class TRun {
 public:
  TRun(const std::vector<std::string>& arguments, const fs::path& tmp, const std::string& path) {
    std::vector<std::string> args = {PELMIT_BINARY};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env = {"TMPDIR=" + tmp.string(), "PATH=" + path,
                                    "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (entry.rfind("TMPDIR=", 0) != 0 && entry.rfind("PATH=", 0) != 0 &&
          entry.rfind("ASAN_OPTIONS=", 0) != 0 && entry.rfind("SDL_AUDIODRIVER=", 0) != 0) {
        env.push_back(entry);
      }
    }
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    stderr_ = fdopen(fds[0], "r");
  }
  ~TRun() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
    if (stderr_) std::fclose(stderr_);
  }
  TRun(const TRun&) = delete;
  TRun& operator=(const TRun&) = delete;

  // The next line of its standard error; false at its end.
  bool NextLine(std::string& line) {
    line.clear();
    int c;
    while ((c = std::fgetc(stderr_)) != EOF && c != '\n') line += static_cast<char>(c);
    if (c == EOF && line.empty()) return false;
    text_ += line + "\n";
    return true;
  }
  // Reads the rest of its messages and waits for its end; the wait status.
  int Wait() {
    std::string line;
    while (NextLine(line)) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }
  // Like Wait, but a run still going after `seconds` is killed (so ends by SIGKILL).
  int WaitAtMost(int seconds) {
    int status = 0;
    for (int waited = 0; waitpid(pid_, &status, WNOHANG) == 0; ++waited) {
      if (waited == seconds * 20) kill(pid_, SIGKILL);
      usleep(50000);
    }
    pid_ = -1;
    std::string line;
    while (NextLine(line)) {
    }
    return status;
  }
  void Signal(int signal) { kill(pid_, signal); }
  const std::string& Text() const { return text_; }

 private:
  pid_t pid_ = -1;
  FILE* stderr_ = nullptr;
  std::string text_;
};

std::string SystemPath() {
  const char* path = std::getenv("PATH");
  return path ? path : "/usr/bin:/bin";
}

// The exit status, or 1000 + the signal that ended the process.
int ExitCode(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

// What ffprobe says of a file's streams, a line "video,2.000000" per stream.
std::string Streams(const fs::path& file) {
  const std::string command = "ffprobe -v error -show_entries stream=codec_type,duration -of "
                              "csv=p=0 '" + file.string() + "' 2>&1";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof(buffer), p)) out += buffer;
    pclose(p);
  }
  return out;
}

// Whether a process of the group still runs (a zombie has ended: whoever adopted it reaps it).
bool GroupRuns(pid_t group) {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream in(entry.path() / "stat");
    std::string line;
    if (!std::getline(in, line)) continue;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long parent = 0, processGroup = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %ld %ld", &state, &parent, &processGroup) == 3 &&
        processGroup == group && state != 'Z') {
      return true;
    }
  }
  return false;
}

double StreamSeconds(const std::string& streams, const std::string& type) {
  std::smatch m;
  if (!std::regex_search(streams, m, std::regex(type + ",([0-9.]+)"))) return -1;
  return std::stod(m[1]);
}

// Progress lines when standard error is not a terminal: one every few percent, ascending, the
// last at 100 %, each with the rate and the time left; then the result, picture and music.
TEST_F(Recording, ReportsProgressAndMakesAVideoWithItsMusic) {
  const fs::path video = root_ / "out" / "show.mp4";
  TRun run({"--seed", "7", "--record", video.string(), "--until", "2"}, root_ / "tmp",
           SystemPath());
  ASSERT_EQ(ExitCode(run.Wait()), 0) << run.Text();

  const std::regex progress(
      R"(record: tick (\d+) of 2 \((\d+)%\), [0-9.]+ frames/s, \d+:\d\d left)");
  std::vector<int> percents;
  std::istringstream lines(run.Text());
  std::string line;
  while (std::getline(lines, line)) {
    std::smatch m;
    if (std::regex_match(line, m, progress)) {
      const int percent = std::stoi(m[2]);
      EXPECT_EQ(std::stoi(m[1]), percent * 2 / 100) << line;
      percents.push_back(percent);
    }
  }
  ASSERT_GE(percents.size(), 10u) << run.Text();
  for (std::size_t i = 1; i < percents.size(); ++i) EXPECT_GT(percents[i], percents[i - 1]);
  EXPECT_LE(percents.size(), 21u) << "a line every few percent, not every frame";
  EXPECT_EQ(percents.back(), 100);
  EXPECT_NE(run.Text().find("written to " + video.string()), std::string::npos) << run.Text();

  const std::string streams = Streams(video);
  EXPECT_NEAR(StreamSeconds(streams, "video"), 2.0, 0.1) << streams;
  EXPECT_NEAR(StreamSeconds(streams, "audio"), 2.0, 0.1) << streams;
  EXPECT_EQ(Listing(root_ / "out"), std::vector<std::string>{"show.mp4"});
  EXPECT_TRUE(Listing(root_ / "tmp").empty());
}

// Ctrl-C, SIGTERM or a closed terminal keeps what was recorded as a playable video with its
// music, and the exit status is the one a shell shows for the signal.
TEST_F(Recording, AnInterruptKeepsWhatWasRecorded) {
  const std::pair<int, const char*> signals[] = {
      {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
  for (const auto& [signal, name] : signals) {
    const fs::path video = root_ / "out" / "cut.mp4";
    fs::remove(video);
    TRun run({"--seed", "7", "--record", video.string(), "--until", "6"}, root_ / "tmp",
             SystemPath());
    std::string line;
    while (run.NextLine(line) && line.find("(20%)") == std::string::npos) {
    }
    run.Signal(signal);
    EXPECT_EQ(ExitCode(run.Wait()), 128 + signal) << name << "\n" << run.Text();
    EXPECT_NE(run.Text().find(std::string("interrupted by ") + name), std::string::npos)
        << run.Text();

    const std::string streams = Streams(video);
    const double seconds = StreamSeconds(streams, "video");
    EXPECT_GE(seconds, 1.0) << name << "\n" << streams;
    EXPECT_LT(seconds, 5.9) << name << "\n" << streams;
    EXPECT_NEAR(StreamSeconds(streams, "audio"), seconds, 0.1) << name << "\n" << streams;
    EXPECT_EQ(Listing(root_ / "out"), std::vector<std::string>{"cut.mp4"}) << name;
    EXPECT_TRUE(Listing(root_ / "tmp").empty()) << name;
  }
}

// Each failure is one line naming the file and why, exit status 1, and nothing at the path:
// the output place and ffmpeg are checked before anything is rendered (no progress line), and
// an ffmpeg that refuses the job is reported, not a silent death by SIGPIPE.
TEST_F(Recording, FailuresNameTheFileAndWhy) {
  const fs::path fakeBin = root_ / "bin";
  fs::create_directories(fakeBin);
  {
    std::ofstream refusing(fakeBin / "ffmpeg");
    refusing << "#!/bin/sh\necho \"Unknown encoder 'libx264'\" >&2\nexit 1\n";
  }
  fs::permissions(fakeBin / "ffmpeg", fs::perms::owner_all);
  const fs::path video = root_ / "out" / "r.mp4";
  const std::string missing = (root_ / "no-such-folder" / "r.mp4").string();

  struct TCase {
    const char* what;
    std::string target;
    std::string path;
    std::string says;
    bool beforeRendering;  // found before the first frame: no progress line at all
    std::vector<std::string> more = {};  // options beside --record
  };
  const TCase cases[] = {
      {"missing folder", missing, SystemPath(),
       "cannot write " + missing + ": the folder " + (root_ / "no-such-folder").string() +
           " does not exist",
       true},
      {"ffmpeg missing", video.string(), "/nonexistent",
       "cannot record " + video.string() + ": ffmpeg is not installed", true},
      {"ffmpeg refusing", video.string(), fakeBin.string() + ":" + SystemPath(),
       "cannot write " + video.string() + ": ffmpeg failed (ffmpeg: Unknown encoder 'libx264')",
       false},
      {"a folder as the file", (root_ / "out").string(), SystemPath(), "it is a folder", true},
      {"--ffmpeg naming nothing", video.string(), SystemPath(),
       "cannot record " + video.string() + ": --ffmpeg names " + (root_ / "bin" / "none").string() +
           ", which is not a program file",
       true, {"--ffmpeg", (root_ / "bin" / "none").string()}},
      // The named program is the one run, with no ffmpeg on the PATH at all.
      {"--ffmpeg naming a refusing one", video.string(), "/nonexistent",
       "cannot write " + video.string() + ": ffmpeg failed (ffmpeg: Unknown encoder 'libx264')",
       false, {"--ffmpeg", (fakeBin / "ffmpeg").string()}},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> arguments = {"--seed", "7", "--until", "1", "--record", c.target};
    arguments.insert(arguments.end(), c.more.begin(), c.more.end());
    TRun run(arguments, root_ / "tmp", c.path);
    EXPECT_EQ(ExitCode(run.Wait()), 1) << c.what << "\n" << run.Text();
    EXPECT_NE(run.Text().find(c.says), std::string::npos) << c.what << "\n" << run.Text();
    if (c.beforeRendering) {
      EXPECT_EQ(run.Text().find("record: tick"), std::string::npos) << c.what << "\n" << run.Text();
    }
    EXPECT_TRUE(Listing(root_ / "out").empty()) << c.what;
    EXPECT_TRUE(Listing(root_ / "tmp").empty()) << c.what;
  }
}

// The encoder yields the processors to the renderer: it can fall behind in the queue, while
// every moment it takes from the rasteriser's threads delays the frame it waits for.
TEST_F(Recording, FfmpegRunsBehindTheRenderer) {
  errno = 0;
  const int ours = getpriority(PRIO_PROCESS, 0);
  ASSERT_EQ(errno, 0);
  if (ours >= 19) GTEST_SKIP() << "the test runs at the lowest priority already";
  const fs::path fakeBin = root_ / "bin";
  fs::create_directories(fakeBin);
  const fs::path seen = root_ / "niceness";
  {
    std::ofstream script(fakeBin / "ffmpeg");
    script << "#!/bin/sh\nnice >" << seen.string() << "\nexit 1\n";
  }
  fs::permissions(fakeBin / "ffmpeg", fs::perms::owner_all);
  TRun run({"--seed", "7", "--until", "1", "--record", (root_ / "out" / "n.mp4").string()},
           root_ / "tmp", fakeBin.string() + ":" + SystemPath());
  EXPECT_EQ(ExitCode(run.Wait()), 1) << run.Text();
  ASSERT_TRUE(fs::exists(seen)) << run.Text();
  EXPECT_EQ(std::stoi(testsupport::ReadBytes(seen)), std::min(ours + 10, 19));
}

// The container is read from the extension in any case.
TEST_F(Recording, AnExtensionInCapitalsIsTaken) {
  const fs::path video = root_ / "out" / "SHOW.MP4";
  TRun run({"--seed", "7", "--record", video.string(), "--until", "1", "--size", "320x240"},
           root_ / "tmp", SystemPath());
  ASSERT_EQ(ExitCode(run.Wait()), 0) << run.Text();
  EXPECT_NEAR(StreamSeconds(Streams(video), "video"), 1.0, 0.1) << Streams(video);
}

// A full disk and a read-only one, each a small file system of its own in a private mount
// namespace (where the sandbox allows mounting).
TEST_F(Recording, AFullOrReadOnlyDiskIsReportedAndLeavesNothing) {
  if (std::system("unshare -m true 2>/dev/null") != 0) GTEST_SKIP() << "no mount namespaces here";
  const fs::path place = root_ / "out";
  const std::string video = (place / "r.mp4").string();
  const std::string frames = (place / "frames").string();
  struct TCase {
    const char* what;
    const char* mount;
    std::string arguments;
    std::string says;
  };
  const TCase cases[] = {
      {"record, full", "size=48k", "--record " + video + " --until 2",
       "cannot write " + video + ": no space left on the disk of " + place.string()},
      // ffmpeg, failing to write, waits for music while the picture waits for it.
      {"record, fills mid-way", "size=3m", "--record " + video + " --until 30",
       "cannot write " + video + ": no space left on the disk of " + place.string()},
      {"capture, full", "size=8k", "--capture " + frames + " --at 1",
       "capture: cannot write " + frames + "/tick001.png: no space left on the disk of " + frames},
      {"record, read-only", "ro", "--record " + video + " --until 1",
       "cannot write " + video + ": the folder " + place.string() +
           " is on a read-only file system"},
      {"capture, read-only", "ro", "--capture " + frames + " --at 1",
       "capture: cannot make the folder " + frames},
      // The file named is one the user asked for.
      {"capture into a read-only folder", "ro", "--capture " + place.string() + " --at 7",
       "capture: cannot write " + (place / "tick007.png").string() + ": the folder " +
           place.string() + " is on a read-only file system"},
  };
  for (const TCase& c : cases) {
    const fs::path log = root_ / "log.txt";
    const std::string command =
        "unshare -m sh -c 'mount -t tmpfs -o " + std::string(c.mount) + " tmpfs " +
        place.string() + " && ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy TMPDIR=" +
        (root_ / "tmp").string() + " timeout -s KILL 120 " + PELMIT_BINARY + " --seed 7 " +
        c.arguments +
        "; status=$?; echo LISTING; ls -RA " + place.string() + "; exit $status' >" +
        log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(ExitCode(status), 1) << c.what << "\n" << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << c.what << "\n" << text;
    // Neither the result nor a temporary stand-in of it is left in the mounted folder.
    const std::string listing = text.substr(std::min(text.find("LISTING"), text.size()));
    EXPECT_EQ(listing.find("r.mp4"), std::string::npos) << c.what << "\n" << text;
    EXPECT_EQ(listing.find("tick"), std::string::npos) << c.what << "\n" << text;
    EXPECT_TRUE(Listing(root_ / "tmp").empty()) << c.what;
  }
}

// A closed standard error takes no file's place (the messages are lost, the video is whole),
// and a standard output that cannot be written is a failure, not a silent success.
TEST_F(Recording, ClosedOrFullStandardStreamsSpoilNothing) {
  const fs::path video = root_ / "out" / "v.mp4";
  const std::string program = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " +
                              std::string(PELMIT_BINARY);
  EXPECT_EQ(std::system((program + " --seed 7 --until 1 --record " + video.string() + " 2>&-")
                            .c_str()),
            0);
  EXPECT_NEAR(StreamSeconds(Streams(video), "video"), 1.0, 0.1) << Streams(video);
  EXPECT_EQ(testsupport::ReadBytes(video).find("written to"), std::string::npos);

  const fs::path log = root_ / "log.txt";
  for (const char* what : {"--version", "--help"}) {
    const int status =
        std::system((program + " " + what + " >/dev/full 2>" + log.string()).c_str());
    EXPECT_EQ(ExitCode(status), 1) << what;
    EXPECT_NE(testsupport::ReadBytes(log).find("pelmit: cannot write the standard output: No "
                                               "space left on device"),
              std::string::npos)
        << what << ": " << testsupport::ReadBytes(log);
  }
}

// A range from part-way reports where it is counted as it was given, in ticks or in frames:
// what is reached stays inside the range and moves on with the percent.
TEST_F(Recording, ProgressCountsTheRangeTheWayItWasGiven) {
  struct TCase {
    std::vector<std::string> range;
    const char* line;  // the unit reached and the percent
    int first, last;
  };
  const TCase cases[] = {
      {{"--from", "4", "--until", "8"}, R"(record: tick (\d+) of 4-8 \((\d+)%\), .*)", 4, 8},
      {{"--frames", "240:480"}, R"(record: frame (\d+) of 240-480 \((\d+)%\), .*)", 240, 480},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> args{"--seed", "7", "--record", (root_ / "out" / "m.wav").string(),
                                  "--overwrite"};
    args.insert(args.end(), c.range.begin(), c.range.end());
    TRun run(args, root_ / "tmp", SystemPath());
    ASSERT_EQ(ExitCode(run.Wait()), 0) << run.Text();
    std::istringstream lines(run.Text());
    std::string line;
    int lastReached = c.first, lines_seen = 0;
    while (std::getline(lines, line)) {
      std::smatch m;
      if (!std::regex_match(line, m, std::regex(c.line))) continue;
      ++lines_seen;
      const int reached = std::stoi(m[1]);
      const int percent = std::stoi(m[2]);
      EXPECT_GE(reached, lastReached) << line;
      EXPECT_LE(reached, c.last) << line;
      // A tick may start a little after its second; a frame is on the dot.
      EXPECT_NEAR(reached - c.first, percent * (c.last - c.first) / 100, 1) << line;
      lastReached = reached;
    }
    EXPECT_GE(lines_seen, 10) << run.Text();
    EXPECT_EQ(lastReached, c.last) << run.Text();
  }
}

// The frames before the range are drawn unseen: the seek shows its own progress and a Ctrl-C
// during it ends the run at once with nothing recorded, both counted as the range was given.
TEST_F(Recording, ASeekShowsProgressAndHearsACtrlC) {
  struct TCase {
    std::vector<std::string> range;
    const char* seeking;      // a line of the seek's progress, what it reached first
    const char* interrupted;  // the message, what it reached first
    int first;
  };
  const TCase cases[] = {
      {{"--from", "120", "--until", "121"},
       R"(seek to tick 120: tick (\d+) of 120 \((\d+)%\), [0-9.]+ frames/s, \d+:\d\d left)",
       R"(record: interrupted by SIGINT at tick (\d+), before tick 120 where the recording )"
       R"(starts; nothing was recorded)",
       120},
      {{"--frames", "7200:7260"},
       R"(seek to frame 7200: frame (\d+) of 7200 \((\d+)%\), [0-9.]+ frames/s, )"
       R"(\d+:\d\d left)",
       R"(record: interrupted by SIGINT at frame (\d+), before frame 7200 where the )"
       R"(recording starts; nothing was recorded)",
       7200},
  };
  for (const TCase& c : cases) {
    const fs::path video = root_ / "out" / "v.mp4";
    std::vector<std::string> args{"--seed", "7", "--record", video.string(), "--size", "320x240"};
    args.insert(args.end(), c.range.begin(), c.range.end());
    TRun run(args, root_ / "tmp", SystemPath());
    std::string line;
    std::smatch m;
    bool seen = false;
    while (!seen && run.NextLine(line)) seen = std::regex_match(line, m, std::regex(c.seeking));
    ASSERT_TRUE(seen) << run.Text();
    const int seekReached = std::stoi(m[1]);
    EXPECT_NEAR(seekReached, std::stoi(m[2]) * c.first / 100, c.first / 50 + 1) << line;
    run.Signal(SIGINT);
    EXPECT_EQ(ExitCode(run.WaitAtMost(30)), 128 + SIGINT) << run.Text();
    const std::string text = run.Text();
    ASSERT_TRUE(std::regex_search(text, m, std::regex(c.interrupted))) << text;
    EXPECT_GE(std::stoi(m[1]), seekReached) << text;
    EXPECT_LT(std::stoi(m[1]), c.first) << text;
    EXPECT_TRUE(Listing(root_ / "out").empty());
  }
}

// An ffmpeg that hangs, taking nothing or taking everything and never ending, is found and
// stopped with whatever it started: a failure naming the file, or with a Ctrl-C the signal's
// status at once; a second Ctrl-C ends everything there and then.
TEST_F(Recording, AHangingFfmpegIsStoppedAndLeavesNoProcess) {
  const fs::path fakeBin = root_ / "bin";
  fs::create_directories(fakeBin);
  const fs::path started = root_ / "ffmpeg.pid";
  struct TRunCase {
    const char* what;
    int signals;
    int status;
    std::string says;
  };
  const fs::path video = root_ / "out" / "h.mp4";
  const TRunCase leftAlone = {"left alone", 0, 1,
                              "cannot write " + video.string() +
                                  ": ffmpeg stopped working (it took no input and did nothing "
                                  "for 5 s) and was stopped"};
  const TRunCase oneCtrlC = {"one Ctrl-C", 1, 128 + SIGINT,
                             "; nothing was kept: cannot write " + video.string() +
                                 ": ffmpeg stopped working (it took no input and did nothing "
                                 "for 1 s)"};
  // The way out when ffmpeg works on and on: the first Ctrl-C waits for it to finish.
  const TRunCase twoCtrlCs = {"two Ctrl-Cs", 2, 1000 + SIGINT, ""};
  const struct {
    const char* what;
    const char* script;
    std::vector<TRunCase> runs;
  } ffmpegs[] = {
      {"takes nothing", "exec sleep 100000", {leftAlone, oneCtrlC}},
      {"takes everything, never ends", "cat <&3 >/dev/null & cat >/dev/null; exec sleep 100000",
       {leftAlone, oneCtrlC}},
      {"busy for ever", "cat <&3 >/dev/null & cat >/dev/null; while :; do :; done", {twoCtrlCs}},
  };
  for (const auto& ffmpeg : ffmpegs) {
    {
      std::ofstream script(fakeBin / "ffmpeg");
      script << "#!/bin/sh\necho $$ >" << started.string() << "\n" << ffmpeg.script << "\n";
    }
    fs::permissions(fakeBin / "ffmpeg", fs::perms::owner_all);
    for (const TRunCase& r : ffmpeg.runs) {
      SCOPED_TRACE(std::string(ffmpeg.what) + ", " + r.what);
      fs::remove(started);
      TRun run({"--seed", "7", "--record", video.string(), "--until", "20", "--size", "320x240"},
               root_ / "tmp", fakeBin.string() + ":" + SystemPath());
      for (int i = 0; i < 200 && !fs::exists(started); ++i) usleep(50000);
      ASSERT_TRUE(fs::exists(started));
      // Into the run: the writer waits on the hung process by now.
      usleep(1500000);
      for (int i = 0; i < r.signals; ++i) {
        run.Signal(SIGINT);
        usleep(200000);
      }
      const int status = ExitCode(run.WaitAtMost(30));
      EXPECT_EQ(status, r.status) << run.Text();
      EXPECT_NE(run.Text().find(r.says), std::string::npos) << run.Text();
      const pid_t group = std::stoi(testsupport::ReadBytes(started));
      for (int i = 0; i < 20 && GroupRuns(group); ++i) usleep(50000);
      EXPECT_FALSE(GroupRuns(group)) << "ffmpeg's group outlived the program";
      kill(-group, SIGKILL);
      EXPECT_TRUE(Listing(root_ / "out").empty());
    }
  }
}

// What the user already has stays unless --overwrite is given, and is refused before anything
// is rendered. Asked to, a file is replaced keeping its mode and a link stays a link to the
// replaced file; a FIFO is never written.
TEST_F(Recording, ExistingFilesAreReplacedOnlyWhenAsked) {
  const fs::path out = root_ / "out";
  const fs::path video = out / "holiday.mp4";
  const fs::path shot = out / "tick001.png";
  const std::string original = "the user's own bytes";
  const auto fresh = [&] {
    for (const auto& entry : fs::directory_iterator(out)) fs::remove(entry.path());
    for (const fs::path& file : {video, shot}) {
      std::ofstream(file, std::ios::binary) << original;
      fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    }
  };
  const std::string record = "--record " + video.string() + " --until 1";
  const std::string capture = "--capture " + out.string() + " --at 1";
  struct TCase {
    const char* what;
    std::string arguments;
    std::function<void()> prepare;
    int status;
    std::string says;
    std::function<void()> expect;
  };
  const auto unchanged = [&](const fs::path& file) {
    return [&, file] { EXPECT_EQ(testsupport::ReadBytes(file), original) << file; };
  };
  const auto replacedKeepingMode = [&](const fs::path& file) {
    return [&, file] {
      EXPECT_NE(testsupport::ReadBytes(file), original) << file;
      EXPECT_GT(fs::file_size(file), 1000u) << file;
      EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
                fs::perms::owner_read | fs::perms::owner_write) << file;
    };
  };
  const auto linkTo = [&](const fs::path& file, const std::string& name) {
    return [&, file, name] {
      fs::rename(file, out / name);
      fs::create_symlink(name, file);
    };
  };
  const TCase cases[] = {
      {"video, not asked", record, [] {}, 1,
       "cannot write " + video.string() + ": it exists; --overwrite replaces it", unchanged(video)},
      {"PNG, not asked", capture, [] {}, 1,
       "cannot write " + shot.string() + ": it exists; --overwrite replaces it", unchanged(shot)},
      {"video, asked", record + " --overwrite", [] {}, 0, "written to " + video.string(),
       replacedKeepingMode(video)},
      {"PNG, asked", capture + " --overwrite", [] {}, 0, "-> " + shot.string(),
       replacedKeepingMode(shot)},
      {"video through a link", record + " --overwrite", linkTo(video, "real.mp4"), 0,
       "written to " + video.string(),
       [&] {
         EXPECT_TRUE(fs::is_symlink(video));
         replacedKeepingMode(out / "real.mp4")();
       }},
      {"PNG through a link", capture + " --overwrite", linkTo(shot, "real.png"), 0,
       "-> " + shot.string(),
       [&] {
         EXPECT_TRUE(fs::is_symlink(shot));
         replacedKeepingMode(out / "real.png")();
       }},
      {"a FIFO", record + " --overwrite",
       [&] {
         fs::remove(video);
         ASSERT_EQ(mkfifo(video.c_str(), 0644), 0);
       },
       1, "cannot write " + video.string() + ": it is a FIFO, not a file",
       [&] { EXPECT_TRUE(fs::is_fifo(video)); }},
      {"a link to nothing", record + " --overwrite",
       [&] {
         fs::remove(video);
         fs::create_symlink("gone.mp4", video);
       },
       1, "cannot write " + video.string() + ": it is a link to gone.mp4, which does not exist",
       [&] {
         EXPECT_TRUE(fs::is_symlink(video));
         EXPECT_FALSE(fs::exists(out / "gone.mp4"));
       }},
  };
  for (const TCase& c : cases) {
    fresh();
    c.prepare();
    std::vector<std::string> arguments = {"--seed", "7"};
    std::istringstream words(c.arguments);
    for (std::string word; words >> word;) arguments.push_back(word);
    TRun run(arguments, root_ / "tmp", SystemPath());
    EXPECT_EQ(ExitCode(run.Wait()), c.status) << c.what << "\n" << run.Text();
    EXPECT_NE(run.Text().find(c.says), std::string::npos) << c.what << "\n" << run.Text();
    if (c.status != 0) {
      EXPECT_EQ(run.Text().find("tick"), run.Text().find("tick001.png"))
          << c.what << ": refused before rendering\n" << run.Text();
    }
    SCOPED_TRACE(c.what);
    c.expect();
  }
}

// An interrupted recording is part of a show: it takes no existing video's place, even with
// --overwrite, and the status is still the signal's.
TEST_F(Recording, AnInterruptedRecordingReplacesNothing) {
  const fs::path video = root_ / "out" / "holiday.mp4";
  TRun first({"--seed", "7", "--record", video.string(), "--until", "2"}, root_ / "tmp",
             SystemPath());
  ASSERT_EQ(ExitCode(first.Wait()), 0) << first.Text();
  const std::string whole = testsupport::ReadBytes(video);

  TRun run({"--seed", "7", "--record", video.string(), "--until", "6", "--overwrite"},
           root_ / "tmp", SystemPath());
  std::string line;
  while (run.NextLine(line) && line.find("(20%)") == std::string::npos) {
  }
  run.Signal(SIGINT);
  EXPECT_EQ(ExitCode(run.Wait()), 128 + SIGINT) << run.Text();
  EXPECT_NE(run.Text().find(video.string() + " is left as it was"), std::string::npos)
      << run.Text();
  EXPECT_EQ(testsupport::ReadBytes(video), whole);
  EXPECT_EQ(Listing(root_ / "out"), std::vector<std::string>{"holiday.mp4"});
}

// Two recordings to one new name at once: the first to finish has it, the other says it was
// not written rather than "written".
TEST_F(Recording, TwoRecordingsToOneFileDoNotBothSucceed) {
  const fs::path video = root_ / "out" / "same.mp4";
  const std::vector<std::string> arguments = {"--seed", "7", "--record", video.string(),
                                              "--until", "2"};
  TRun one(arguments, root_ / "tmp", SystemPath());
  TRun other(arguments, root_ / "tmp", SystemPath());
  const int statuses[] = {ExitCode(one.Wait()), ExitCode(other.Wait())};
  const std::string text = one.Text() + other.Text();
  EXPECT_EQ(std::count(std::begin(statuses), std::end(statuses), 0), 1) << text;
  EXPECT_EQ(std::count(std::begin(statuses), std::end(statuses), 1), 1) << text;
  EXPECT_NE(text.find("cannot write " + video.string() +
                      ": another program made it while this one was written"),
            std::string::npos)
      << text;
  EXPECT_NEAR(StreamSeconds(Streams(video), "video"), 2.0, 0.1);
  EXPECT_EQ(Listing(root_ / "out"), std::vector<std::string>{"same.mp4"});
}

}  // namespace
