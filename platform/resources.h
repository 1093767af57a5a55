#pragma once
// Data linked into the executable, found by name without regard to case.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// Bad or missing embedded data. The message names the resource and what is wrong with it.
class ResourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ResourceEntry {
  const char* name;
  const unsigned char* begin;
  const unsigned char* end;
};

// Adds a table of entries to the process-wide list; used by generated code only.
class ResourceRegistration {
 public:
  template <std::size_t N>
  explicit ResourceRegistration(const ResourceEntry (&entries)[N]) {
    Register(entries, N);
  }

 private:
  static void Register(const ResourceEntry* entries, std::size_t count);
};

// The bytes of the named resource, valid for the life of the process; empty if none is named so.
std::span<const std::uint8_t> FindResource(std::string_view name);
// As FindResource, but a missing resource is a ResourceError.
std::span<const std::uint8_t> LoadResource(std::string_view name);

}  // namespace platform
