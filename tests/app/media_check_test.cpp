/*
 * Builds small media files in memory, box by box, and checks the problem text that IsoMediaProblem
 * gives for each. Box and LargeBox make the bytes, Problem puts them behind a file descriptor, and
 * an empty answer means the file is whole.
 */
#include "app/output/media_check.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// One top-level box: a 32-bit size (0: to the end of the file, 1: a 64-bit size follows),
// its type and `body` bytes.
std::string Box(const char* type, std::size_t body, std::uint32_t declared = 0xffffffff) {
  // The default 0xffffffff stands for "work it out": 8 header bytes plus the body.
  const std::uint32_t size = declared == 0xffffffff ? static_cast<std::uint32_t>(8 + body) : declared;
  // Highest byte first: a body of 5000 gives 5008, stored as 00 00 13 90.
  std::string box = {static_cast<char>(size >> 24), static_cast<char>(size >> 16),
                     static_cast<char>(size >> 8), static_cast<char>(size)};
  box += type;
  box += std::string(body, '\0');
  return box;
}

std::string LargeBox(const char* type, std::size_t body) {
  std::string box = {0, 0, 0, 1};
  box += type;
  // The header is 16 bytes here: 4 of size, 4 of type and 8 of long size.
  const std::uint64_t size = 16 + body;
  for (int shift = 56; shift >= 0; shift -= 8) box += static_cast<char>(size >> shift);
  return box + std::string(body, '\0');
}

std::string Problem(const std::string& bytes) {
  const int fd = memfd_create("media", 0);
  // The offset is left at the end of the data, and the check is handed the descriptor like that.
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  const std::string problem = app::IsoMediaProblem(fd);
  close(fd);
  return problem;
}

TEST(MediaCheck, AFileIsWholeOnlyWithItsMediaAndItsIndexTilingIt) {
  const std::string ftyp = Box("ftyp", 24);
  struct TCase {
    const char* what;
    std::string bytes;
    std::string problem;
  };
  // In "index cut short" the last box declares 308 bytes and only 200 are there.
  const std::vector<TCase> cases = {
      {"whole", ftyp + Box("mdat", 5000) + Box("moov", 300), ""},
      {"index first, 64-bit media size", ftyp + Box("moov", 300) + LargeBox("mdat", 70), ""},
      {"media running to the end", ftyp + Box("moov", 300) + Box("mdat", 90, 0), ""},
      {"empty", "", "it is empty"},
      {"index never written", ftyp + Box("mdat", 5000), "its index ('moov') is missing"},
      {"media size never patched", ftyp + Box("mdat", 5000, 0), "its index ('moov') is missing"},
      {"index cut short", ftyp + Box("mdat", 5000) + Box("moov", 300).substr(0, 200),
       "it is cut short"},
      {"a header cut short", ftyp + Box("mdat", 50) + std::string("\0\0\1", 3), "it is cut short"},
      {"a box smaller than its header", ftyp + Box("mdat", 50) + Box("moov", 0, 4),
       "it is cut short"},
      {"no media", ftyp + Box("moov", 300), "it holds no media data"},
  };
  for (const TCase& c : cases) EXPECT_EQ(Problem(c.bytes), c.problem) << c.what;
}

}  // namespace
