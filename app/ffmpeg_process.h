#pragma once
// ffmpeg as a child process fed through pipes: the picture on its standard input, the music
// on descriptor 3, and the file it writes on descriptor 4 (named /dev/fd/4 on its command
// line). It runs in a process group of its own, so a Ctrl-C reaches only us and we decide how
// it ends; its messages are kept (in memory, not on a disk) to name the cause of a failure.

#include <sys/types.h>

#include <string>
#include <vector>

namespace app {

class TFfmpegProcess {
 public:
  // Throws std::runtime_error when ffmpeg cannot be started (not installed, say).
  TFfmpegProcess(const std::vector<std::string>& arguments, int outputFd);
  ~TFfmpegProcess();  // a process still running is stopped
  TFfmpegProcess(const TFfmpegProcess&) = delete;
  TFfmpegProcess& operator=(const TFfmpegProcess&) = delete;

  int VideoInput() const { return video_; }
  int AudioInput() const { return audio_; }
  // Ends both streams: ffmpeg then completes the file and exits.
  void CloseInputs();
  // Stops it at once; writes to its inputs fail from then on.
  void Kill();
  // Waits for the end; true when it exited with status 0.
  bool Wait();
  // Its last message line ("" when it said nothing).
  std::string LastMessage() const;

 private:
  pid_t pid_ = -1;
  int video_ = -1;
  int audio_ = -1;
  int messages_ = -1;
  int status_ = 0;
};

// Whether `program` is an executable file in one of PATH's folders.
bool FoundOnPath(const std::string& program);

}  // namespace app
