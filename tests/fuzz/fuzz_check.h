#pragma once
// What a fuzz target asserts about a loader's answer, beyond "no crash": a broken promise
// aborts with a message, which libFuzzer keeps as a crashing input.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

[[noreturn]] inline void Broken(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::abort();
}

inline void Check(bool holds, const std::string& what) {
  if (!holds) Broken(what);
}

}  // namespace fuzz
