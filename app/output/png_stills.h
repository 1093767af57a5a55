#pragma once
// Single frames as PNG files in a folder: DIR/tickNNN.png, whole or not at all.

#include <set>
#include <string>

namespace app {

class TPngCapture {
 public:
  // Makes the folder if needed and checks that each tick's file can be written (an existing
  // one only with `overwrite`); throws std::runtime_error naming the first that cannot be.
  TPngCapture(std::string folder, const std::set<int>& ticks, bool overwrite);
  // Saves the picture just rendered (width x height) for `tick` and returns its path; throws
  // naming the file and why (a full disk, say), leaving no file behind.
  std::string Save(int tick, int width, int height) const;

 private:
  std::string PathOf(int tick) const;

  std::string folder_;
  bool overwrite_;
};

}  // namespace app
