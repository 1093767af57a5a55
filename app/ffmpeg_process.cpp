/*
 * Starts ffmpeg with its input, output and message descriptors in place, and controls how it ends.
 * The caller writes to the two pipes, then calls CloseInputs for a normal end or Kill for an
 * abrupt one, and then Wait. LastMessage reads what ffmpeg wrote to its standard error.
 */
#include "app/ffmpeg_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace app {
namespace {

// Descriptors handed to the child are first moved above the ones it gets, so that no dup2
// overwrites a source still to be copied.
constexpr int kAboveChildDescriptors = 10;
// A frame is 3 MB: a larger pipe means fewer switches between the writer and ffmpeg.
constexpr int kPipeBytes = 1 << 20;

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
  // Close-on-exec keeps our writing ends out of the child, which would otherwise never see its
  // inputs end. The copies made by dup2 lose the flag and so survive in the child.
  if (pipe2(fds, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("record: cannot make a pipe: ") + std::strerror(errno));
  }
  readEnd = Lifted(fds[0]);
  writeEnd = Lifted(fds[1]);
  fcntl(writeEnd, F_SETPIPE_SZ, kPipeBytes);  // a smaller pipe only costs time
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
  // Ignored signals and the signal mask are inherited through exec, so the child is given default
  // actions and an empty mask whatever we have set.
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
  // Our copies of the child's ends must go, or writes would not fail after ffmpeg has ended.
  close(videoRead);
  close(audioRead);
  close(output);
  if (error != 0) {
    pid_ = -1;
    throw std::runtime_error("record: cannot start " + arguments[0] + ": " + std::strerror(error));
  }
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
  // The test matters: kill with a pid of -1 would signal every process we may signal.
  if (pid_ > 0) kill(pid_, SIGKILL);
}

void TFfmpegProcess::CloseInputs() {
  if (video_ >= 0) close(video_);
  if (audio_ >= 0) close(audio_);
  video_ = audio_ = -1;
}

// Call CloseInputs or Kill first, or ffmpeg may still be waiting for input. The child is reaped
// once; later calls answer from the stored status.
bool TFfmpegProcess::Wait() {
  if (pid_ > 0) {
    while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }
  return WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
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
