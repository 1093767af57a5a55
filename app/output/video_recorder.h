#pragma once
// The show as a video file: each rendered picture and its music go through a bounded queue to
// a writer thread that feeds one ffmpeg run (picture and music encoded together), which writes
// an unnamed file beside the result. Only a file checked to be whole gets the result's name.

#include <memory>
#include <string>
#include <thread>

#include "app/output/frame_queue.h"
#include "app/output/output_table.h"
#include "platform/os/output_file.h"
#include "platform/read_back.h"

namespace app {

class TFfmpegProcess;

// How the picture is encoded, and whether the music goes with it.
struct TVideoSettings {
  bool music = true;
  int quality = 20;  // x264's constant rate factor: 0 is lossless, 51 the worst
  std::string preset = "ultrafast";
  int threads = 1;
};

class TVideoRecorder final : public TFrameSink {
 public:
  // Checks, before anything is rendered, that the file can be made (replacing an existing
  // one only with `overwrite`) and ffmpeg is there (the program `ffmpeg` names, else ffmpeg on
  // the PATH); throws std::runtime_error naming the file and why. `container` is ffmpeg's
  // name for it ("mp4"), and `check` finds whether the file ffmpeg made is whole.
  TVideoRecorder(std::string label, const std::string& path, std::string container,
                 TFileCheck check, bool overwrite, TVideoSettings settings = {},
                 const std::string& ffmpeg = {});
  ~TVideoRecorder() override;  // a recording not finished leaves nothing at the path

  TSinkNeeds Needs() const override { return {true, settings_.music}; }
  // Reads the picture and queues it with its audio block (unused without music). ffmpeg
  // starts with the first frame. False once ffmpeg takes no more (Finish then says why).
  bool Add(const TFrame& frame) override;
  // Ends the streams, checks the file and gives it its name; throws naming the file and why.
  std::string Finish() override;
  // Keeps the part recorded, unless it would replace a file: part of a show is no
  // replacement for a whole one.
  std::string Abandon(const TInterruption& interruption) override;

 private:
  void Complete();
  void Start(int width, int height);
  void WriteFrames();
  [[noreturn]] void Fail(const std::string& why) const;

  platform::os::TOutputFile output_;
  std::string container_;
  TFileCheck check_;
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

std::unique_ptr<TFrameSink> MakeVideoRecorder(const TOutputRow& row, const TOptions& options);

}  // namespace app
