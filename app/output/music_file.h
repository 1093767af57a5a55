#pragma once
// The music of a range alone, as 16-bit PCM in a WAV or FLAC file: what a render split into
// ranges joins sample for sample (the video's compressed sound cannot be), to be muxed with
// the joined picture once. Nothing is drawn for it. Like the video, the file gets its name
// only when whole.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/output/output_table.h"
#include "platform/os/output_file.h"

namespace app {

class TMusicFile final : public TFrameSink {
 public:
  // `format` is "wav" or "flac". Checks that the file can be made (replacing one only with
  // `overwrite`); throws std::runtime_error naming it and why.
  TMusicFile(std::string label, const std::string& path, const std::string& format,
             bool overwrite, int sampleRate);
  ~TMusicFile() override;

  TSinkNeeds Needs() const override { return {false, true}; }
  // Appends the frame's audio block; throws naming the file and why.
  bool Add(const TFrame& frame) override;
  std::string Finish() override;
  std::string Abandon(const TInterruption& interruption) override;

 private:
  // Completes the file and gives it its name; throws naming it and why.
  void Publish();
  void Close();

  platform::os::TOutputFile file_;
  int sampleRate_;
  void* sound_ = nullptr;  // the library's handle
  std::vector<short> samples_;
  long long frames_ = 0;  // sample frames written
};

std::unique_ptr<TFrameSink> MakeMusicFile(const TOutputRow& row, const TOptions& options);

}  // namespace app
