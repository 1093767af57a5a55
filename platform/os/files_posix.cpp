#include "platform/os/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace platform::os {
namespace {

namespace fs = std::filesystem;

// A hidden name beside the result: ".NAME" followed by `suffix`.
std::string HiddenSibling(const std::string& path, const std::string& suffix) {
  std::string name(1, '.');
  name += fs::path(path).filename().string();
  name += suffix;
  return (fs::path(path).parent_path() / name).string();
}

std::string FolderOf(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace

long long ReadAt(int fd, void* data, std::size_t size, long long offset) {
  return pread(fd, data, size, static_cast<off_t>(offset));
}

long long FileSize(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

long long FreeBytes(int fd) {
  struct statvfs fs {};
  if (fstatvfs(fd, &fs) != 0) return -1;
  return static_cast<long long>(fs.f_bavail) * static_cast<long long>(fs.f_frsize);
}

bool IsDiskFull(int error) { return error == ENOSPC || error == EDQUOT; }

TUnnamedFile CreateUnnamedFile(const std::string& path) {
  TUnnamedFile file;
  file.fd = open(FolderOf(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
  if (file.fd >= 0) return file;
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return file;
  // No unnamed files here: a hidden name beside the result instead.
  std::string name = HiddenSibling(path, ".XXXXXX");
  file.fd = mkostemp(name.data(), O_CLOEXEC);
  if (file.fd < 0) return file;
  fchmod(file.fd, 0644);
  file.temporaryName = name;
  return file;
}

bool NameFile(const TUnnamedFile& file, const std::string& path) {
  if (!file.temporaryName.empty()) return rename(file.temporaryName.c_str(), path.c_str()) == 0;
  // A link cannot replace a file, so the unnamed file gets a fresh name of its own first and
  // that name then takes the result's place in one step.
  static std::atomic<unsigned> counter{0};
  const std::string self = "/proc/self/fd/" + std::to_string(file.fd);
  for (;;) {
    const std::string name = HiddenSibling(
        path, std::string(1, '.') + std::to_string(getpid()) + '.' + std::to_string(counter++));
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (rename(name.c_str(), path.c_str()) != 0) {
      const int error = errno;
      unlink(name.c_str());
      errno = error;
      return false;
    }
    return true;
  }
}

void CloseUnnamedFile(TUnnamedFile& file, bool named) {
  if (file.fd >= 0) close(file.fd);
  if (!named && !file.temporaryName.empty()) unlink(file.temporaryName.c_str());
  file.fd = -1;
}

}  // namespace platform::os
