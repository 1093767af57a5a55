#include "app/standard_streams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace app {

int CheckedStandardOutput(int status) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  std::fprintf(stderr, "pelmit: cannot write the standard output: %s\n", std::strerror(errno));
  return 1;
}

}  // namespace app
