#pragma once
// A digest of every frame a capture or recording renders, one line each: the frame's index
// counted from the show's start, the show's tick, and a 64-bit hash of its pixels. The same
// frame gives the same line in any run, so the lines of a render split into ranges, put
// together, equal those of one run exactly when the pictures do.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/output/output_table.h"
#include "platform/os/output_file.h"

namespace app {

class TFrameDigests final : public TFrameSink {
 public:
  // Checks that the file can be made (replacing one only with `overwrite`); throws
  // std::runtime_error naming it and why.
  TFrameDigests(std::string label, const std::string& path, bool overwrite);

  TSinkNeeds Needs() const override { return {true, false}; }
  bool Add(const TFrame& frame) override;
  std::string Finish() override;
  // The lines of the frames rendered hold whatever becomes of the other outputs, but they
  // replace no file: they are of part of a range.
  std::string Abandon(const TInterruption& interruption) override;

  // The line of a frame as the file has it (without its line ending): "12 0 8f3a...".
  static std::string Line(long long frame, int tick, const std::uint8_t* pixels,
                          std::size_t size);

 private:
  platform::os::TOutputFile file_;
  std::vector<std::uint8_t> pixels_;
};

std::unique_ptr<TFrameSink> MakeFrameDigests(const TOutputRow& row, const TOptions& options);

}  // namespace app
