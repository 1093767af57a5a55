#pragma once
// Single frames as PNG files in a folder: DIR/tickNNN.png, whole or not at all.

#include <string>

namespace app {

class TPngCapture {
 public:
  // Makes the folder if needed; throws std::runtime_error naming it and why it cannot.
  explicit TPngCapture(std::string folder);
  // Saves the picture just rendered (width x height) for `tick` and returns its path; throws
  // naming the file and why (a full disk, say), leaving no file behind.
  std::string Save(int tick, int width, int height) const;

 private:
  std::string folder_;
};

}  // namespace app
