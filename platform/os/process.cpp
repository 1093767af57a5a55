/*
 * Splits a PATH value into the full names to try for a program, in search order, for each system's
 * FoundOnPath to test.
 */
#include "platform/os/process.h"

#include <algorithm>

// What the systems' child processes share: the search of PATH.
namespace platform::os {

std::vector<std::string> PathCandidates(const std::string& folders, char separator, char slash,
                                        const std::string& program) {
  std::vector<std::string> candidates;
  std::size_t start = 0;
  // An end equal to the size still counts, so a trailing separator gives an empty entry: "a:" and
  // program x yield a/x and ./x.
  while (start <= folders.size()) {
    const std::size_t end = std::min(folders.find(separator, start), folders.size());
    std::string candidate = end > start ? folders.substr(start, end - start) : std::string(1, '.');
    candidate += slash;
    candidate += program;
    candidates.push_back(std::move(candidate));
    start = end + 1;
  }
  return candidates;
}

}  // namespace platform::os
