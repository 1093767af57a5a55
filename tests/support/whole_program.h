#pragma once
// The built program run as a user runs it, for tests that check its files. Include only in
// test targets that define PELMIT_BINARY.

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#ifndef PELMIT_BINARY
#error "whole_program.h needs PELMIT_BINARY, the path of the built program"
#endif

namespace testsupport {

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The name a capture gives the frame of `tick`: at least three digits, so that a folder lists
// the frames of the show in order.
inline std::string CaptureName(int tick) {
  char name[32];
  std::snprintf(name, sizeof name, "tick%03d.png", tick);
  return name;
}

// The whole program under the sanitizers: the GL driver's own allocations at exit are not
// ours to report, so leak checking stays with the unit tests.
inline int RunPelmit(const std::string& arguments) {
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(PELMIT_BINARY) +
                              " " + arguments + " 2>/dev/null";
  return std::system(command.c_str());
}

// The program started with `folder` as its working folder, as a user in that folder starts
// it; what it says on standard error goes into `messages`. Its exit status (1000 + the signal
// when one ended it).
inline int RunPelmitIn(const std::filesystem::path& folder, const std::string& arguments,
                       std::string& messages) {
  const std::string command = "cd '" + folder.string() +
                              "' && ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " +
                              PELMIT_BINARY + " " + arguments + " 2>&1 >/dev/null";
  messages.clear();
  FILE* out = popen(command.c_str(), "r");
  if (!out) return -1;
  char chunk[256];
  while (std::fgets(chunk, sizeof chunk, out)) messages += chunk;
  const int status = pclose(out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

// Every name in `folder` and below it, relative to it, hidden names included.
inline std::set<std::string> NamesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    names.insert(entry.path().lexically_relative(folder).string());
  }
  return names;
}

// What is beside the program: a run must leave this as it found it.
inline std::set<std::string> NamesBesideTheProgram() {
  return NamesIn(std::filesystem::path(PELMIT_BINARY).parent_path());
}

}  // namespace testsupport
