#pragma once
// Programmer errors fail loudly with a message; bad data is warned about and degraded
// gracefully by the caller.

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// A broken invariant: raised, never silently ignored.
class AssertionFailure : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

[[noreturn]] void FailAssertion(const std::string& message);

// One line on standard error, "area: message"; the program goes on.
void Warn(std::string_view area, std::string_view message);

}  // namespace platform

#define INTRO_ASSERT(condition, message)                      \
  do {                                                        \
    if (!(condition)) ::platform::FailAssertion(message);     \
  } while (false)
