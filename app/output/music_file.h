#pragma once
// The music of a range alone, as 16-bit PCM in a WAV or FLAC file: what a render split into
// ranges joins sample for sample (the video's compressed sound cannot be), to be muxed with
// the joined picture once. Like the video, the file gets its name only when whole.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/os/output_file.h"

namespace app {

class TMusicFile {
 public:
  // Whether the name asks for music alone: .wav or .flac, in any case.
  static bool Names(const std::string& path);

  // Checks that the file can be made (replacing one only with `overwrite`); throws
  // std::runtime_error naming it and why.
  TMusicFile(const std::string& path, bool overwrite, int sampleRate);
  ~TMusicFile();
  TMusicFile(const TMusicFile&) = delete;
  TMusicFile& operator=(const TMusicFile&) = delete;

  // Appends `frames` frames of interleaved stereo; throws naming the file and why.
  void Add(const float* interleavedStereo, std::size_t frames);
  // Completes the file and gives it its name; throws naming it and why.
  void Publish();
  long long FramesWritten() const { return frames_; }
  const std::string& Path() const { return file_.Path(); }
  bool Replaces() const { return file_.Replaces(); }

 private:
  void Close();

  platform::os::TOutputFile file_;
  void* sound_ = nullptr;  // the library's handle
  std::vector<short> samples_;
  long long frames_ = 0;
};

}  // namespace app
