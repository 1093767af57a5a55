#include "platform/os/files.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX  // the C++ library may have asked for it already
#define NOMINMAX
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

namespace platform::os {
namespace {

namespace fs = std::filesystem;

// Names are UTF-8 in the program and UTF-16 for the system.
fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string Utf8Of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// The C runtime's errno for a system error, for the messages callers make of it.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_DIRECTORY: return ENOTDIR;
    default: return EIO;
  }
}

}  // namespace

long long ReadAt(int fd, void* data, std::size_t size, long long offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xffffffff);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  if (!ReadFile(HandleOf(fd), data, static_cast<DWORD>(size), &got, &at)) {
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    errno = ErrnoOf(GetLastError());
    return -1;
  }
  return got;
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
  const std::wstring folder = fs::path(path).parent_path().wstring();
  ULARGE_INTEGER available{};
  if (!GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr)) return -1;
  return static_cast<long long>(available.QuadPart);
}

bool IsDiskFull(int error) { return error == ENOSPC; }

// Windows has no unnamed files: a hidden name beside the result, open for others to write
// (the encoder opens it by that name) and to rename while open.
TUnnamedFile CreateUnnamedFile(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  const fs::path target = PathOf(path);
  TUnnamedFile file;
  for (;;) {
    const fs::path name =
        target.parent_path() / (L"." + target.filename().wstring() + L"." +
                                std::to_wstring(GetCurrentProcessId()) + L"." +
                                std::to_wstring(counter++));
    const HANDLE handle = CreateFileW(
        name.c_str(), GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      errno = ErrnoOf(GetLastError());
      return file;
    }
    file.fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_NOINHERIT);
    if (file.fd < 0) {
      CloseHandle(handle);
      DeleteFileW(name.c_str());
      return file;
    }
    file.temporaryName = Utf8Of(name);
    return file;
  }
}

bool NameFile(const TUnnamedFile& file, const std::string& path) {
  const fs::path from = PathOf(file.temporaryName);
  const fs::path to = PathOf(path);
  if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    errno = ErrnoOf(GetLastError());
    return false;
  }
  SetFileAttributesW(to.c_str(), FILE_ATTRIBUTE_NORMAL);
  return true;
}

void CloseUnnamedFile(TUnnamedFile& file, bool named) {
  if (file.fd >= 0) _close(file.fd);
  if (!named && !file.temporaryName.empty()) DeleteFileW(PathOf(file.temporaryName).c_str());
  file.fd = -1;
}

}  // namespace platform::os
