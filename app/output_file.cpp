/*
 * Builds a result under no name or a hidden one and moves it to its path by a rename at the end.
 * The constructor opens fd_ in the target's folder, Write fills it, Publish names it, and the
 * destructor closes it and removes a leftover hidden file. namedTemp_ tells the two routes apart:
 * it is empty when the file has no name.
 */
#include "app/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace app {
namespace {

namespace fs = std::filesystem;

// A hidden name beside the result: ".NAME" followed by `suffix`.
std::string HiddenSibling(const std::string& path, const std::string& suffix) {
  // For "out/a.png" and ".12.0" this gives "out/.a.png.12.0". Staying in the same folder matters
  // because rename cannot cross file systems.
  std::string name(1, '.');
  name += fs::path(path).filename().string();
  name += suffix;
  return (fs::path(path).parent_path() / name).string();
}

std::string FolderOf(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

[[noreturn]] void Fail(const std::string& path, int error) {
  throw std::runtime_error("cannot write " + path + ": " + OutputProblem(path, error));
}

}  // namespace

std::string OutputProblem(const std::string& path, int error) {
  const std::string folder = FolderOf(path);
  switch (error) {
    case ENOENT:
      return "the folder " + folder + " does not exist";
    case ENOTDIR:
      return folder + " is not a folder";
    case EROFS:
      return "the folder " + folder + " is on a read-only file system";
    case EACCES:
    case EPERM:
      return "the folder " + folder + " is not writable";
    case ENOSPC:
    case EDQUOT:
      return "no space left on the disk of " + folder;
    case EISDIR:
      return "it is a folder";
    default:
      return std::strerror(error);
  }
}

TOutputFile::TOutputFile(std::string path) : path_(std::move(path)) {
  struct stat st {};
  // Checked up front, since otherwise a folder at the path would surface only at the rename, after
  // all the work.
  if (stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) Fail(path_, EISDIR);
  const std::string folder = FolderOf(path_);
  fd_ = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
  if (fd_ >= 0) return;
  // These codes mean that unnamed files are not supported here; any other error would hit the
  // fallback too, so it is reported at once.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) Fail(path_, errno);
  // No unnamed files here: a hidden name beside the result instead.
  std::string name = HiddenSibling(path_, ".XXXXXX");
  fd_ = mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) Fail(path_, errno);
  // mkostemp creates the file readable by its owner alone.
  fchmod(fd_, 0644);
  namedTemp_ = name;
}

TOutputFile::~TOutputFile() {
  if (fd_ >= 0) close(fd_);
  if (!published_ && !namedTemp_.empty()) unlink(namedTemp_.c_str());
}

void TOutputFile::Write(const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    // write may take fewer bytes than asked, so the loop advances by what was taken; a signal
    // before the first byte just means trying again.
    const ssize_t done = write(fd_, data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      Fail(path_, errno);
    }
    data += done;
    size -= static_cast<std::size_t>(done);
  }
}

long long TOutputFile::Size() const {
  struct stat st {};
  return fstat(fd_, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

void TOutputFile::Publish() {
  if (!namedTemp_.empty()) {
    if (rename(namedTemp_.c_str(), path_.c_str()) != 0) Fail(path_, errno);
    published_ = true;
    return;
  }
  // A link cannot replace a file, so the unnamed file gets a fresh name of its own first and
  // that name then takes the result's place in one step.
  static std::atomic<unsigned> counter{0};
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  for (;;) {
    // The process id keeps concurrent runs apart and the counter gives threads and retries a new
    // name each time.
    const std::string name = HiddenSibling(
        path_, std::string(1, '.') + std::to_string(getpid()) + '.' + std::to_string(counter++));
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      Fail(path_, errno);
    }
    if (rename(name.c_str(), path_.c_str()) != 0) {
      // Saved first, because unlink may change errno.
      const int error = errno;
      unlink(name.c_str());
      Fail(path_, error);
    }
    published_ = true;
    return;
  }
}

}  // namespace app
