/*
 * Writes the result under a hidden temporary name and moves it into place once complete. The
 * constructor refuses a folder or an unwanted overwrite, notes the identity of a file to be
 * replaced and creates the temporary one. Write fills that through a C runtime descriptor; Publish
 * checks the identity again, then moves and unhides the file. The destructor deletes what was not
 * published.
 */
#include "platform/os/output_file.h"

#include "platform/os/windows_api.h"

#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

namespace platform::os {
namespace {

namespace fs = std::filesystem;

// Names are UTF-8 in the program and UTF-16 for the system.
fs::path PathOf(const std::string& utf8) {
  // A u8string is read as UTF-8; a plain string would be taken in the system's code page.
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// The C runtime's errno for a system error, for OutputProblem's words.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    default:
      return EIO;
  }
}

}  // namespace

// Windows has no unnamed files: the stand-in is a hidden name beside the result, open for
// others to write (the encoder opens it by that name) and to be renamed while open.
TOutputFile::TOutputFile(std::string path, bool overwrite)
    : path_(std::move(path)), target_(path_) {
  const fs::path target = PathOf(target_);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) Fail(OutputProblem(target_, EISDIR));
    if (!overwrite) Fail("it exists; --overwrite replaces it");
    replaced_ = IdentityOf(target_);
  }
  static std::atomic<unsigned> counter{0};
  // The process id and a counter shared by all outputs keep names apart. Should a name exist
  // already, CREATE_NEW fails and the next number is tried.
  for (;;) {
    std::string suffix(1, '.');
    suffix += std::to_string(GetCurrentProcessId());
    suffix += '.';
    suffix += std::to_string(counter++);
    const std::string name = HiddenSibling(target_, suffix);
    const HANDLE file = CreateFileW(PathOf(name).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      Fail(OutputProblem(target_, ErrnoOf(GetLastError())));
    }
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY | _O_NOINHERIT);
    if (fd_ < 0) {
      // The descriptor did not take over the handle, and a constructor that throws runs no
      // destructor, so both handle and file go here.
      CloseHandle(file);
      DeleteFileW(PathOf(name).c_str());
      Fail(OutputProblem(target_, EIO));
    }
    namedTemp_ = name;
    return;
  }
}

TOutputFile::TIdentity TOutputFile::IdentityOf(const std::string& path) {
  // Asking only for attributes needs no right to read the contents; the backup flag lets folders
  // be opened too.
  const HANDLE file = CreateFileW(PathOf(path).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  if (!known) return {};
  // Two 32-bit halves make one 64-bit number: high 1 and low 5 give 4294967301.
  const auto join = [](DWORD high, DWORD low) {
    return (static_cast<unsigned long long>(high) << 32) | low;
  };
  return {true, info.dwVolumeSerialNumber, join(info.nFileIndexHigh, info.nFileIndexLow),
          static_cast<long long>(join(info.nFileSizeHigh, info.nFileSizeLow)),
          static_cast<long long>(
              join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime))};
}

TOutputFile::~TOutputFile() {
  if (fd_ >= 0) _close(fd_);
  if (!published_ && !namedTemp_.empty()) DeleteFileW(PathOf(namedTemp_).c_str());
}

void TOutputFile::Write(const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    // _write returns an int, so one call is capped at 1 GiB; the loop goes on with whatever is
    // left.
    const int done =
        _write(fd_, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
    if (done < 0) Fail(OutputProblem(target_, errno));
    data += done;
    size -= static_cast<std::size_t>(done);
  }
}

void TOutputFile::Publish() {
  FailIfTakenMeanwhile();
  const fs::path from = PathOf(namedTemp_);
  const fs::path to = PathOf(target_);
  // Without the replace flag the move fails if the name was taken after the check, so that file
  // stays.
  if (!MoveFileExW(from.c_str(), to.c_str(), replaced_.exists ? MOVEFILE_REPLACE_EXISTING : 0)) {
    Fail(OutputProblem(target_, ErrnoOf(GetLastError())));
  }
  // The hidden attribute comes along with the move and would otherwise stay on the result.
  SetFileAttributesW(to.c_str(), FILE_ATTRIBUTE_NORMAL);
  published_ = true;
}

}  // namespace platform::os
