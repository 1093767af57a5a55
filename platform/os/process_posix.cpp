#include "platform/os/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace platform::os {
namespace {

// Descriptors handed to the child are first moved above the ones it gets, so that no dup2
// overwrites a source still to be copied.
constexpr int kAboveChildDescriptors = 10;
// How much lower than ours a background child's priority is (19 is the lowest).
constexpr int kBackgroundNiceness = 10;

int Lifted(int fd) {
  const int lifted = fcntl(fd, F_DUPFD_CLOEXEC, kAboveChildDescriptors);
  close(fd);
  if (lifted < 0) throw std::runtime_error(std::strerror(errno));
  return lifted;
}

}  // namespace

std::pair<int, int> MakePipe(int bytes) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
  }
  const int readEnd = Lifted(fds[0]);
  const int writeEnd = Lifted(fds[1]);
  fcntl(writeEnd, F_SETPIPE_SZ, bytes);  // a smaller pipe only costs time
  // A write waits in poll instead, where its caller can see the reader stall.
  fcntl(writeEnd, F_SETFL, fcntl(writeEnd, F_GETFL) | O_NONBLOCK);
  return {readEnd, writeEnd};
}

long long WriteWithin(int fd, const void* data, std::size_t size, int milliseconds) {
  bool waited = false;
  for (;;) {
    const ssize_t done = write(fd, data, size);
    if (done >= 0) return done;
    if (errno == EINTR) continue;
    if (errno != EAGAIN || waited) return errno == EAGAIN ? 0 : -1;  // EPIPE: the reader is gone
    pollfd ready{fd, POLLOUT, 0};
    if (poll(&ready, 1, milliseconds) == 0) return 0;
    waited = true;
  }
}

int MakeScratchFile(const char* name) {
  const int fd = memfd_create(name, MFD_CLOEXEC);
  if (fd < 0)
    throw std::runtime_error(std::string("cannot make ") + name + ": " + std::strerror(errno));
  return Lifted(fd);
}

std::string ReadWholeFile(int fd) {
  std::string text;
  char chunk[4096];
  ssize_t got = 0;
  off_t at = 0;
  while ((got = pread(fd, chunk, sizeof(chunk), at)) > 0) {
    text.append(chunk, static_cast<std::size_t>(got));
    at += got;
  }
  return text;
}

bool FoundOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  for (const std::string& candidate : PathCandidates(path ? path : "/usr/bin:/bin", ':', '/',
                                                     program)) {
    struct stat st {};
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
  }
  return false;
}

TChildProcess::TChildProcess(const std::vector<std::string>& arguments,
                             const std::vector<std::pair<int, int>>& descriptors,
                             TChildPriority priority) {
  std::vector<int> lifted;
  for (const auto& [number, fd] : descriptors) {
    lifted.push_back(fcntl(fd, F_DUPFD_CLOEXEC, kAboveChildDescriptors));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (std::size_t i = 0; i < descriptors.size(); ++i) {
    posix_spawn_file_actions_adddup2(&actions, lifted[i], descriptors[i].first);
  }

  // Its own process group: a Ctrl-C reaches only us and we decide how it ends.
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
  pid_t pid = -1;
  int error = 0;
  const auto spawn = [&] {
    error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  };
  if (priority == cpBackground) {
    // A new program starts at the priority of the thread that started it, and on Linux each
    // thread has its own: one of ours, lowered, starts it, so that nothing of the child ever
    // runs at ours (lowering it afterwards would race with what it starts at once). A child
    // at our own priority only costs time.
    std::thread([&] {
      errno = 0;
      const int ours = getpriority(PRIO_PROCESS, 0);
      if (errno == 0) setpriority(PRIO_PROCESS, 0, std::min(ours + kBackgroundNiceness, 19));
      spawn();
    }).join();
  } else {
    spawn();
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  for (int fd : lifted) close(fd);
  if (error != 0) {
    throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(error));
  }
  id_ = pid;
  group_ = pid;
}

TChildProcess::~TChildProcess() {
  Kill();
  Wait();
}

void TChildProcess::Kill() {
  // Its group is its own: the kill reaches whatever it started, too.
  if (id_ > 0) kill(-static_cast<pid_t>(id_), SIGKILL);
}

bool TChildProcess::Ended() const {
  if (id_ <= 0) return true;
  // Seen ended but not yet waited for, so that its group's number is not yet free.
  siginfo_t info{};
  const int seen = waitid(P_PID, static_cast<id_t>(id_), &info, WEXITED | WNOHANG | WNOWAIT);
  return (seen == 0 && info.si_pid == static_cast<pid_t>(id_)) || (seen < 0 && errno != EINTR);
}

long long TChildProcess::ProcessorTime() const {
  std::ifstream in("/proc/" + std::to_string(id_) + "/stat");
  std::string line;
  if (id_ <= 0 || !std::getline(in, line)) return -1;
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
  // utime, stime, cutime and cstime: the 14th to 17th fields of the line, in clock ticks.
  return fields[10] + fields[11] + fields[12] + fields[13];
}

bool TChildProcess::Wait() {
  if (id_ > 0) {
    // Whatever it started goes with it.
    kill(-static_cast<pid_t>(id_), SIGKILL);
    int status = 0;
    while (waitpid(static_cast<pid_t>(id_), &status, 0) < 0 && errno == EINTR) {
    }
    id_ = -1;
    group_ = 0;
    succeeded_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return succeeded_;
}

std::string HandedFileName(int number) {
  return "/dev/fd/" + std::to_string(number);
}

}  // namespace platform::os
