/*
 * Keeps one process-wide table from font name to embedded resource, shared by lookup and
 * registration. Both fold the name to lower case first, so a name registered as "Arial" is found
 * again as "ARIAL".
 */
#include "text/font_table.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "platform/assert.h"

namespace text {
namespace {

constexpr const char* kDefaultResource = "font-sans";

std::string Folded(std::string_view name) {
  std::string folded(name);
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF, and a plain char may be negative.
  std::transform(folded.begin(), folded.end(), folded.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return folded;
}

struct TFontTable {
  // Keys are folded to lower case.
  std::map<std::string, std::string> resources{
      // A heavy condensed sans with lower case, for the title words.
      {"impact", "font-title"},
      {"times new roman", "font-serif"},
      {"arial", kDefaultResource},
  };
  std::set<std::string> warned;
};

TFontTable& Table() {
  static TFontTable table;
  return table;
}

}  // namespace

std::string FontResourceFor(std::string_view fontName) {
  TFontTable& table = Table();
  const std::string key = Folded(fontName);
  if (auto it = table.resources.find(key); it != table.resources.end()) return it->second;
  // insert reports true just for a folded name not yet in the set, so spellings differing in case
  // share one warning.
  if (table.warned.insert(key).second) {
    platform::Warn("text", "no embedded font named '" + std::string(fontName) +
                               "'; drawing it with Arial's stand-in instead");
  }
  return kDefaultResource;
}

void RegisterFontResource(std::string_view fontName, std::string resourceName) {
  Table().resources[Folded(fontName)] = std::move(resourceName);
}

}  // namespace text
