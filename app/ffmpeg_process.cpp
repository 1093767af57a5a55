#include "app/ffmpeg_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "app/interruption.h"

extern char** environ;

namespace app {
namespace {

// Descriptors handed to the child are first moved above the ones it gets, so that no dup2
// overwrites a source still to be copied.
constexpr int kAboveChildDescriptors = 10;
// A frame is 3 MB: a larger pipe means fewer switches between the writer and ffmpeg.
constexpr int kPipeBytes = 1 << 20;
// An ffmpeg at work uses the processor: one that takes no input and does nothing for this
// long waits for something that will not come. A slow disk that blocks it for longer fails
// the recording rather than hanging it.
constexpr auto kPatience = std::chrono::seconds(5);
// After a Ctrl-C the user waits: a hung ffmpeg must not hold the end up for long.
constexpr auto kPatienceWhenInterrupted = std::chrono::seconds(1);
// How often a waiting write or exit looks at it.
constexpr int kLookMilliseconds = 50;

// Takes over `fd`: it is closed whether or not the copy succeeds, and the caller owns the result,
// numbered 10 or higher.
int Lifted(int fd) {
  const int lifted = fcntl(fd, F_DUPFD_CLOEXEC, kAboveChildDescriptors);
  close(fd);
  if (lifted < 0) throw std::runtime_error(std::string("record: ") + std::strerror(errno));
  return lifted;
}

void MakePipe(int& readEnd, int& writeEnd) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("record: cannot make a pipe: ") + std::strerror(errno));
  }
  readEnd = Lifted(fds[0]);
  writeEnd = Lifted(fds[1]);
  fcntl(writeEnd, F_SETPIPE_SZ, kPipeBytes);  // a smaller pipe only costs time
  // A write waits in poll instead, where it can see ffmpeg stall.
  fcntl(writeEnd, F_SETFL, fcntl(writeEnd, F_GETFL) | O_NONBLOCK);
}

// The processor time of `pid` and its waited-for children, in clock ticks; -1 once gone.
long long CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return -1;
  // The name in parentheses may hold spaces; the fields after it are numbers.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return -1;
  long long fields[15] = {};
  char state = 0;
  if (std::sscanf(line.c_str() + close + 1,
                  " %c %lld %lld %lld %lld %lld %lld %lld %lld %lld %lld %lld %lld %lld %lld",
                  &state, &fields[0], &fields[1], &fields[2], &fields[3], &fields[4], &fields[5],
                  &fields[6], &fields[7], &fields[8], &fields[9], &fields[10], &fields[11],
                  &fields[12], &fields[13]) != 15) {
    return -1;
  }
  // utime, stime, cutime and cstime: the 14th to 17th fields of the line.
  return fields[10] + fields[11] + fields[12] + fields[13];
}

}  // namespace

bool FoundOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // The `<=` lets an empty last entry count: "/bin:" is searched as "/bin" and then as the current
  // folder.
  while (start <= folders.size()) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    // An empty entry is the current folder.
    std::string candidate = end > start ? folders.substr(start, end - start) : std::string(1, '.');
    candidate += '/';
    candidate += program;
    struct stat st {};
    // Folders can pass the X_OK test too, hence the check for a regular file.
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

std::chrono::milliseconds TFfmpegProcess::Patience() {
  return TInterruption::Pending() ? kPatienceWhenInterrupted : kPatience;
}

TFfmpegProcess::TFfmpegProcess(const std::vector<std::string>& arguments, int outputFd) {
  int videoRead = -1, audioRead = -1;
  MakePipe(videoRead, video_);
  MakePipe(audioRead, audio_);
  messages_ = Lifted(memfd_create("ffmpeg-messages", MFD_CLOEXEC));
  const int output = fcntl(outputFd, F_DUPFD_CLOEXEC, kAboveChildDescriptors);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, videoRead, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, messages_, STDERR_FILENO);
  posix_spawn_file_actions_adddup2(&actions, audioRead, 3);
  posix_spawn_file_actions_adddup2(&actions, output, 4);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, s);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const int error = posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(videoRead);
  close(audioRead);
  close(output);
  if (error != 0) {
    pid_ = -1;
    throw std::runtime_error("record: cannot start " + arguments[0] + ": " + std::strerror(error));
  }
  TInterruption::EndAlongside(pid_);
}

TFfmpegProcess::~TFfmpegProcess() {
  // Killed before the inputs close, so that ffmpeg cannot take the closing for a normal end and
  // complete the file.
  Kill();
  CloseInputs();
  if (pid_ > 0) Wait();
  if (messages_ >= 0) close(messages_);
}

void TFfmpegProcess::Kill() {
  // Its group is its own: the kill reaches whatever it started, too.
  if (pid_ > 0) kill(-pid_, SIGKILL);
}

bool TFfmpegProcess::Idle(bool progress) {
  const auto now = std::chrono::steady_clock::now();
  // Input taken is work enough; the processor time is read only while nothing moves.
  const long long ticks = progress ? -1 : CpuTicks(pid_);
  if (progress || ticks != cpuTicks_) {
    cpuTicks_ = ticks;
    lastWork_ = now;
    return false;
  }
  return now - lastWork_ >= Patience();
}

bool TFfmpegProcess::Feed(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  Idle(true);
  while (size > 0) {
    const ssize_t done = write(fd, bytes, size);
    if (done > 0) {
      bytes += done;
      size -= static_cast<std::size_t>(done);
      Idle(true);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return false;  // EPIPE: ffmpeg is gone
    pollfd ready{fd, POLLOUT, 0};
    if (poll(&ready, 1, kLookMilliseconds) == 0 && Idle(false)) {
      stalled_ = true;
      Kill();
      errno = ETIMEDOUT;
      return false;
    }
  }
  return true;
}

void TFfmpegProcess::CloseInputs() {
  if (video_ >= 0) close(video_);
  if (audio_ >= 0) close(audio_);
  video_ = audio_ = -1;
}

bool TFfmpegProcess::Wait() {
  if (pid_ > 0) {
    Idle(true);
    for (;;) {
      // Seen ended but not yet waited for, so that its group's number is not yet free.
      siginfo_t info{};
      const int seen = waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
      if (seen == 0 && info.si_pid == pid_) break;
      if (seen < 0 && errno != EINTR) break;
      if (!stalled_ && Idle(false)) {
        stalled_ = true;
        Kill();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(kLookMilliseconds));
    }
    // Whatever it started goes with it.
    kill(-pid_, SIGKILL);
    TInterruption::EndAlongside(0);
    while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }
  return !stalled_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
}

std::string TFfmpegProcess::LastMessage() const {
  std::string text;
  char chunk[4096];
  ssize_t got = 0;
  off_t at = 0;
  // pread leaves the file offset alone. The child's standard error shares it, so a plain read from
  // the start would move the place where ffmpeg writes next.
  while ((got = pread(messages_, chunk, sizeof(chunk), at)) > 0) {
    text.append(chunk, static_cast<std::size_t>(got));
    at += got;
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  // Trailing breaks are gone by now, so "a\nb\n" gives "b". A carriage return counts as a break
  // because progress lines are overwritten with it.
  const std::size_t start = text.find_last_of("\r\n");
  return start == std::string::npos ? text : text.substr(start + 1);
}

}  // namespace app
