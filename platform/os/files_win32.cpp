/*
 * Performs the file operations on the Win32 handle behind a C runtime descriptor. The descriptor
 * keeps owning that handle, so closing goes through the runtime.
 */
#include "platform/os/files.h"

#include "platform/os/windows_api.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <filesystem>

namespace platform::os {
namespace {

namespace fs = std::filesystem;

HANDLE HandleOf(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

}  // namespace

long long ReadAt(int fd, void* data, std::size_t size, long long offset) {
  OVERLAPPED at{};
  // The offset travels in two 32-bit halves: 0x100000002 becomes Offset 2 and OffsetHigh 1.
  at.Offset = static_cast<DWORD>(offset & 0xffffffff);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  if (!ReadFile(HandleOf(fd), data, static_cast<DWORD>(size), &got, &at)) {
    // A read starting at the file's end fails with this code; it is reported as 0 bytes, as pread
    // does.
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    errno = EIO;
    return -1;
  }
  return got;
}

void CloseDescriptor(int fd) {
  _close(fd);
}

long long FileSize(int fd) {
  LARGE_INTEGER size{};
  return GetFileSizeEx(HandleOf(fd), &size) ? size.QuadPart : -1;
}

long long FreeBytes(int fd) {
  wchar_t path[MAX_PATH + 1];
  if (GetFinalPathNameByHandleW(HandleOf(fd), path, MAX_PATH + 1, FILE_NAME_NORMALIZED) == 0) {
    return -1;
  }
  // The space query takes a directory, so the file's parent folder is passed.
  const std::wstring folder = fs::path(path).parent_path().wstring();
  ULARGE_INTEGER available{};
  if (!GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr)) return -1;
  return static_cast<long long>(available.QuadPart);
}

bool IsDiskFull(int error) {
  return error == ENOSPC;
}

}  // namespace platform::os
