/*
 * Keeps the embedded data in one process-wide list: registration copies table entries in, and a
 * lookup scans them in order and returns a view of the linked bytes, so the first of two equal
 * names wins.
 */
#include "platform/resources.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace platform {
namespace {

// Built on first use, so registrations made during static initialisation find it ready.
std::vector<ResourceEntry>& Entries() {
  static std::vector<ResourceEntry> entries;
  return entries;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

void ResourceRegistration::Register(const ResourceEntry* entries, std::size_t count) {
  Entries().insert(Entries().end(), entries, entries + count);
}

std::span<const std::uint8_t> FindResource(std::string_view name) {
  for (const ResourceEntry& e : Entries()) {
    if (SameName(e.name, name)) return {e.begin, static_cast<std::size_t>(e.end - e.begin)};
  }
  return {};
}

std::span<const std::uint8_t> LoadResource(std::string_view name) {
  auto bytes = FindResource(name);
  // An entry of zero length is reported as missing too.
  if (bytes.empty()) throw ResourceError("resource \"" + std::string(name) + "\": not embedded");
  return bytes;
}

}  // namespace platform
