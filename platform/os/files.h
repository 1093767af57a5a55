#pragma once
// Files as a recording writes them: read back at an offset, the space left on their disk,
// and a result that takes its name only once whole. Descriptors are the C runtime's. One
// implementation per system (files_posix.cpp, files_win32.cpp).

#include <cstddef>
#include <string>

namespace platform::os {

// Reads up to `size` bytes at `offset` without moving the descriptor's position; the count
// read, or -1 (errno says why).
long long ReadAt(int fd, void* data, std::size_t size, long long offset);

// The file's size, or -1.
long long FileSize(int fd);

// The bytes left to this user on the file's disk, or -1 when the system does not say.
long long FreeBytes(int fd);

// Whether errno `error` says the disk (or the user's share of it) is full.
bool IsDiskFull(int error);

// A result file written without its name: an unnamed file in its folder where the file
// system makes them (nothing is left behind by a crash), else a hidden name beside it.
struct TUnnamedFile {
  int fd = -1;
  std::string temporaryName;  // the hidden name, "" for an unnamed file
};

// Makes one in the folder of `path`; fd is -1 and errno says why when it cannot.
TUnnamedFile CreateUnnamedFile(const std::string& path);
// Gives it the name `path`, replacing whatever had it; false with errno set.
bool NameFile(const TUnnamedFile& file, const std::string& path);
// Closes it, and removes its hidden name unless `named`.
void CloseUnnamedFile(TUnnamedFile& file, bool named);

}  // namespace platform::os
