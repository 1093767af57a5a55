#pragma once
// Files as a recording writes them: read back at an offset, and the space left on their
// disk. Descriptors are the C runtime's. One
// implementation per system (files_posix.cpp, files_win32.cpp).

#include <cstddef>

namespace platform::os {

// Reads up to `size` bytes at `offset`; the count read, or -1 (errno says why). On POSIX
// systems the descriptor's position stays; on Windows it moves, so read only a file that
// nobody writes through it any more.
long long ReadAt(int fd, void* data, std::size_t size, long long offset);

// Closes one of our descriptors.
void CloseDescriptor(int fd);

// The file's size, or -1.
long long FileSize(int fd);

// The bytes left to this user on the file's disk, or -1 when the system does not say.
long long FreeBytes(int fd);

// Whether errno `error` says the disk (or the user's share of it) is full.
bool IsDiskFull(int error);

}  // namespace platform::os
