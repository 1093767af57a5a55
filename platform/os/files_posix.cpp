/*
 * Maps each operation onto a POSIX descriptor call; when ReadAt fails, errno is as pread left it.
 */
#include "platform/os/files.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

namespace platform::os {

long long ReadAt(int fd, void* data, std::size_t size, long long offset) {
  return pread(fd, data, size, static_cast<off_t>(offset));
}

void CloseDescriptor(int fd) {
  close(fd);
}

long long FileSize(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

long long FreeBytes(int fd) {
  struct statvfs fs {};
  if (fstatvfs(fd, &fs) != 0) return -1;
  // f_bavail counts blocks in units of f_frsize: 1000 blocks of 4096 bytes give 4096000.
  return static_cast<long long>(fs.f_bavail) * static_cast<long long>(fs.f_frsize);
}

bool IsDiskFull(int error) {
  return error == ENOSPC || error == EDQUOT;
}

}  // namespace platform::os
