#pragma once
// The show as a video file: each rendered picture and its music go through a bounded queue to
// a writer thread that feeds one ffmpeg run (picture and music encoded together), which writes
// an unnamed file beside the result. Only a file checked to be whole gets the result's name.

#include <memory>
#include <string>
#include <thread>

#include "app/frame_queue.h"
#include "platform/os/output_file.h"
#include "platform/offscreen_context.h"

namespace app {

class TFfmpegProcess;

// How the picture is encoded, and whether the music goes with it.
struct TVideoSettings {
  bool music = true;
  int quality = 20;  // x264's constant rate factor: 0 is lossless, 51 the worst
  std::string preset = "ultrafast";
  int threads = 1;
};

class TVideoRecorder {
 public:
  static constexpr int kFramesPerSecond = 60;
  static constexpr int kAudioRate = 44100;
  static constexpr int kAudioFramesPerVideoFrame = kAudioRate / kFramesPerSecond;  // 735

  // Checks, before anything is rendered, that the file can be made (replacing an existing
  // one only with `overwrite`) and ffmpeg is there (the program `ffmpeg` names, else ffmpeg on
  // the PATH); throws std::runtime_error naming the file and why.
  TVideoRecorder(const std::string& path, bool overwrite, TVideoSettings settings = {},
                 const std::string& ffmpeg = {});
  ~TVideoRecorder();  // a recording not finished leaves nothing at the path
  TVideoRecorder(const TVideoRecorder&) = delete;
  TVideoRecorder& operator=(const TVideoRecorder&) = delete;

  // Reads the picture just rendered (width x height) and queues it with `music`
  // (kAudioFramesPerVideoFrame stereo frames; unused without music). ffmpeg starts with the
  // first frame. False once ffmpeg takes no more (Finish then says why).
  bool AddFrame(int width, int height, const float* music);
  // Ends the streams, checks the file and gives it its name; throws naming the file and why.
  void Finish();
  int FramesWritten() const { return framesQueued_; }
  const std::string& Path() const { return output_.Path(); }
  // Whether the video takes the place of an existing file.
  bool Replaces() const { return output_.Replaces(); }

 private:
  void Start(int width, int height);
  void WriteFrames();
  [[noreturn]] void Fail(const std::string& why) const;

  platform::os::TOutputFile output_;
  TVideoSettings settings_;
  std::unique_ptr<TFfmpegProcess> ffmpeg_;
  TFrameQueue queue_;
  std::string ffmpegProgram_;
  std::thread writer_;
  int writeError_ = 0;  // errno of the writer's failed write, read after joining it
  int width_ = 0;
  int height_ = 0;
  int framesQueued_ = 0;
};

}  // namespace app
