/*
 * Walks the file's top-level boxes from offset 0, reading only their headers and stepping by the
 * size each gives, and notes whether the media data and the index were met.
 */
#include "app/output/media_check.h"

#include <cstdint>
#include <cstring>

#include "platform/os/files.h"

namespace app {

std::string IsoMediaProblem(int fd) {
  const long long bytes = platform::os::FileSize(fd);
  if (bytes < 0) return "it cannot be read back";
  const std::uint64_t end = static_cast<std::uint64_t>(bytes);
  if (end == 0) return "it is empty";
  bool index = false;
  bool media = false;
  std::uint64_t at = 0;
  while (at < end) {
    unsigned char header[16];
    // Near the end fewer than 16 bytes may be left; 8 are enough for a box's 32-bit size and its
    // type.
    const std::uint64_t want = end - at < 16 ? end - at : 16;
    if (want < 8 || platform::os::ReadAt(fd, header, want, static_cast<long long>(at)) !=
                        static_cast<long long>(want)) {
      return "it is cut short";
    }
    std::uint64_t size = (std::uint64_t{header[0]} << 24) | (std::uint64_t{header[1]} << 16) |
                         (std::uint64_t{header[2]} << 8) | header[3];
    // A size of 1 says that the real one follows the type, as 64 bits.
    if (size == 1) {
      if (want < 16) return "it is cut short";
      size = 0;
      for (int i = 8; i < 16; ++i) size = (size << 8) | header[i];
    } else if (size == 0) {
      size = end - at;  // the last box runs to the end of the file
    }
    // At least 8, or the walk could stand still; compared with what is left because at + size
    // could wrap around.
    if (size < 8 || size > end - at) return "it is cut short";
    if (std::memcmp(header + 4, "moov", 4) == 0) index = true;
    if (std::memcmp(header + 4, "mdat", 4) == 0) media = true;
    at += size;
  }
  if (!media) return "it holds no media data";
  if (!index) return "its index ('moov') is missing";
  return "";
}

}  // namespace app
