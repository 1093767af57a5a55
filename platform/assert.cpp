/*
 * Raises failed checks as exceptions, while warnings print one line and return.
 */
#include "platform/assert.h"

#include <cstdio>

namespace platform {

void FailAssertion(const std::string& message) { throw AssertionFailure(message); }

void Warn(std::string_view area, std::string_view message) {
  // A string_view need not end in a null, so the precision bounds each read.
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(area.size()), area.data(),
               static_cast<int>(message.size()), message.data());
}

}  // namespace platform
