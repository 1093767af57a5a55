#pragma once
// The title words the 3D text may show; a pick takes one at random.

#include <memory>
#include <string>
#include <vector>

namespace show {

class TEntry {
 public:
  TEntry(std::string aText, float aScale) : text(std::move(aText)), scale(aScale) {}
  std::string text;
  float scale;
};

using TTitleList = std::vector<std::unique_ptr<TEntry>>;

}  // namespace show
