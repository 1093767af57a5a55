#pragma once
// A digest of every frame a capture or recording renders, one line each: the frame's index
// counted from the show's start, the show's tick, and a 64-bit hash of its pixels. The same
// frame gives the same line in any run, so the lines of a render split into ranges, put
// together, equal those of one run exactly when the pictures do.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/output_file.h"

namespace app {

class TFrameDigests {
 public:
  // Checks that the file can be made (replacing one only with `overwrite`); throws
  // std::runtime_error naming it and why.
  TFrameDigests(const std::string& path, bool overwrite);

  // Adds the line of the picture just rendered (width x height).
  void Add(long long frame, int tick, int width, int height);
  // Gives the file its name; throws naming it and why.
  void Publish() { file_.Publish(); }
  const std::string& Path() const { return file_.Path(); }
  bool Replaces() const { return file_.Replaces(); }

  // The line of a frame as the file has it (without its line ending): "12 0 8f3a...".
  static std::string Line(long long frame, int tick, const std::uint8_t* pixels,
                          std::size_t size);

 private:
  platform::os::TOutputFile file_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace app
