#pragma once
// ffmpeg as a child process fed through pipes: the picture on its standard input, the music
// on descriptor 3, and the file it writes on descriptor 4 (named /dev/fd/4 on its command
// line; on Windows it opens the file by its name). It runs in a process group of its own, so a
// Ctrl-C reaches only us and we decide how it ends, and in the background, so that it takes
// the processors the renderer leaves; its messages are kept (in memory, not on a disk) to name
// the cause of a failure.
// An ffmpeg that stops taking input and does no work either (blocked on a full disk, or hung)
// is found within a few seconds rather than waited for for ever, and it never outlives us:
// stopping it stops its whole group, and a second Ctrl-C takes it along.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/process.h"

namespace app {

class TFfmpegProcess {
 public:
  // Throws std::runtime_error when ffmpeg cannot be started (not installed, say).
  TFfmpegProcess(const std::vector<std::string>& arguments, int outputFd);
  ~TFfmpegProcess();  // a process still running is stopped
  TFfmpegProcess(const TFfmpegProcess&) = delete;
  TFfmpegProcess& operator=(const TFfmpegProcess&) = delete;

  // Writes all of `data` to the picture or the music input; false once ffmpeg has gone, or
  // has stalled (taken nothing and done no work for the Patience()).
  bool WriteVideo(const void* data, std::size_t size) { return Feed(video_, data, size); }
  bool WriteAudio(const void* data, std::size_t size) { return Feed(audio_, data, size); }
  // Ends both streams: ffmpeg then completes the file and exits.
  void CloseInputs();
  // Stops it and whatever it started at once; writes to its inputs fail from then on.
  void Kill();
  // Waits for the end, stopping it once it stalls; true when it exited with status 0.
  bool Wait();
  // Whether it was found stalled (and so stopped).
  bool Stalled() const { return stalled_; }
  // How long it may sit idle while it has input waiting or should be ending: shorter once
  // the run is interrupted, so that a hung ffmpeg does not keep a Ctrl-C waiting.
  static std::chrono::milliseconds Patience();
  // Its last message line ("" when it said nothing).
  std::string LastMessage() const;

 private:
  bool Feed(int fd, const void* data, std::size_t size);
  // Notes its processor time; true when neither that nor `progress` moved for the patience.
  bool Idle(bool progress);

  std::unique_ptr<platform::os::TChildProcess> child_;
  int video_ = -1;
  int audio_ = -1;
  int messages_ = -1;
  bool stalled_ = false;
  long long cpuTicks_ = -1;
  std::chrono::steady_clock::time_point lastWork_;
};

}  // namespace app
