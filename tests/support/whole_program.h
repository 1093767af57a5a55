#pragma once
// The built program run as a user runs it, for tests that check its files. Include only in
// test targets that define PELMIT_BINARY.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifndef PELMIT_BINARY
#error "whole_program.h needs PELMIT_BINARY, the path of the built program"
#endif

namespace testsupport {

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The whole program under the sanitizers: the GL driver's own allocations at exit are not
// ours to report, so leak checking stays with the unit tests.
inline int RunPelmit(const std::string& arguments) {
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(PELMIT_BINARY) +
                              " " + arguments + " 2>/dev/null";
  return std::system(command.c_str());
}

}  // namespace testsupport
