#pragma once
// A broken invariant in the generator stops it with a message, in every build type: a
// silently wrong asset would be committed and shipped.

#include <stdexcept>
#include <string>

namespace assetgen {

inline void Check(bool condition, const std::string& message) {
  if (!condition) throw std::logic_error("assetgen: " + message);
}

}  // namespace assetgen
