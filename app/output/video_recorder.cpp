#include "app/output/video_recorder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "app/output/ffmpeg_process.h"
#include "app/progress.h"
#include "platform/read_back.h"
#include "platform/os/files.h"
#include "platform/os/interrupt.h"
#include "platform/os/process.h"
#include "platform/read_back.h"

namespace app {
namespace {

// What ffmpeg is handed; "rgb24" on its command line.
constexpr platform::TPixelOrder kOrder = platform::poRGB;
// Enough to keep the writer busy while a frame renders; each slot holds one picture.
constexpr std::size_t kQueueSlots = 4;
// Below this the disk counts as full when ffmpeg's file came out broken.
constexpr unsigned long long kFullDiskBytes = 4ull << 20;

bool DiskFull(int fd) {
  const long long free = platform::os::FreeBytes(fd);
  return free >= 0 && static_cast<unsigned long long>(free) < kFullDiskBytes;
}

}  // namespace

TVideoRecorder::TVideoRecorder(std::string label, const std::string& path, std::string container,
                               TFileCheck check, bool overwrite, TVideoSettings settings,
                               const std::string& ffmpeg)
    : TFrameSink(std::move(label)),
      output_(path, overwrite),
      container_(std::move(container)),
      check_(check),
      settings_(std::move(settings)),
      queue_(kQueueSlots),
      ffmpegProgram_(ffmpeg.empty() ? "ffmpeg" : ffmpeg) {
  if (!ffmpeg.empty()) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(ffmpeg, error)) {
      throw std::runtime_error("cannot record " + path + ": --ffmpeg names " + ffmpeg +
                               ", which is not a program file");
    }
  } else if (!platform::os::FoundOnPath("ffmpeg")) {
    throw std::runtime_error("cannot record " + path +
                             ": ffmpeg is not installed (no ffmpeg on PATH; --ffmpeg names one)");
  }
  // A refusing ffmpeg shows as a failed write, which says why, not as a silent death.
  platform::os::IgnoreBrokenPipes();
}

TVideoRecorder::~TVideoRecorder() {
  if (!writer_.joinable()) return;
  // Abandoned: ffmpeg goes first, so that a writer stuck in a full pipe gets an error.
  ffmpeg_->Kill();
  queue_.Fail();
  writer_.join();
}

void TVideoRecorder::Start(int width, int height) {
  width_ = width;
  height_ = height;
  // ffmpeg writes the descriptor it gets as 4, or where descriptors have no names the
  // stand-in by its hidden name; neither name says anything of the container.
  std::string target = platform::os::HandedFileName(4);
  if (target.empty()) target = output_.TemporaryName();
  std::vector<std::string> args = {
      ffmpegProgram_, "-nostdin", "-y", "-loglevel", "error",
      // The picture as GL reads it, bottom row first, without the alpha the encoder drops:
      // a quarter fewer bytes through the pipe, and the same conversion to YUV as from four.
      "-f", "rawvideo", "-pixel_format", "rgb24",
      "-video_size", std::to_string(width) + "x" + std::to_string(height), "-framerate",
      std::to_string(kFramesPerSecond), "-i", "pipe:0"};
  if (settings_.music) {
    // Nothing to find out about the music, and it must not wait for more of it than we wrote
    // before the next picture: the picture pipe is full by then. In the run the music lags
    // the picture in ffmpeg's queues by the encoder's delay.
    args.insert(args.end(), {"-f", "f32le", "-ar", std::to_string(kAudioRate), "-ac", "2",
                             "-probesize", "32", "-analyzeduration", "0", "-thread_queue_size",
                             "4096", "-i", "pipe:3"});
  }
  args.insert(args.end(), {
      // yuv420p needs even sides.
      "-vf", "vflip,crop=trunc(iw/2)*2:trunc(ih/2)*2", "-sws_flags", "neighbor",
      // By default one encoder thread: the renderer has the other cores' work, and x264's
      // own threads cost a third more processor time for the same frames. Closed groups of
      // pictures: a piece of a render split into ranges refers to no frame of another, so
      // the pieces join by copying.
      "-c:v", "libx264", "-preset", settings_.preset, "-threads",
      std::to_string(settings_.threads), "-crf", std::to_string(settings_.quality), "-flags",
      "+cgop", "-pix_fmt", "yuv420p"});
  if (settings_.music) args.insert(args.end(), {"-c:a", "aac", "-b:a", "192k"});
  args.insert(args.end(), {"-f", container_, "file:" + target});
  ffmpeg_ = std::make_unique<TFfmpegProcess>(args, output_.Descriptor());
  writer_ = std::thread([this] { WriteFrames(); });
}

bool TVideoRecorder::Add(const TFrame& frame) {
  const int width = frame.width;
  const int height = frame.height;
  if (!ffmpeg_) Start(width, height);
  if (width != width_ || height != height_) {
    Fail("the picture changed size from " + std::to_string(width_) + "x" +
         std::to_string(height_) + " to " + std::to_string(width) + "x" + std::to_string(height));
  }
  // A frame waiting for room must not keep an interrupt waiting as well.
  TFrameSlot* slot = queue_.Free([] { return platform::os::TInterruptWatch::Pending() != 0; });
  if (!slot) return false;
  slot->pixels.resize(static_cast<std::size_t>(width) * height *
                      platform::BytesPerPixel(kOrder));
  frame.pixels->ReadBottomUp(kOrder, slot->pixels.data());
  if (settings_.music) slot->music.assign(frame.audio, frame.audio + frame.audioFrames * 2);
  queue_.Push();
  ++framesQueued_;
  return true;
}

// The writer thread. Music goes first: ffmpeg holds the picture back for its encoder's
// look-ahead, and music it is already waiting for is never stuck behind a full picture pipe.
void TVideoRecorder::WriteFrames() {
  while (TFrameSlot* slot = queue_.Front()) {
    if ((settings_.music &&
         !ffmpeg_->WriteAudio(slot->music.data(), slot->music.size() * sizeof(float))) ||
        !ffmpeg_->WriteVideo(slot->pixels.data(), slot->pixels.size())) {
      writeError_ = errno;
      queue_.Fail();
      return;
    }
    queue_.Pop();
  }
}

void TVideoRecorder::Fail(const std::string& why) const {
  throw std::runtime_error("cannot write " + output_.Path() + ": " + why);
}

void TVideoRecorder::Complete() {
  if (!ffmpeg_) Fail("no frame was rendered");
  queue_.Close();
  writer_.join();
  ffmpeg_->CloseInputs();
  const bool exited = ffmpeg_->Wait();
  const std::string said = ffmpeg_->LastMessage();
  const std::string quoted = said.empty() ? "" : " (ffmpeg: " + said + ")";
  const std::string problem = check_ ? check_(output_.Descriptor()) : "";
  if (exited && writeError_ == 0 && problem.empty()) {
    output_.Publish();
    return;
  }
  if (DiskFull(output_.Descriptor())) Fail(platform::os::OutputProblem(output_.Path(), ENOSPC) + quoted);
  if (ffmpeg_->Stalled()) {
    const auto patience =
        std::chrono::duration_cast<std::chrono::seconds>(TFfmpegProcess::Patience());
    Fail("ffmpeg stopped working (it took no input and did nothing for " +
         std::to_string(patience.count()) + " s) and was stopped" + quoted);
  }
  if (!exited || writeError_ != 0) Fail("ffmpeg failed" + quoted);
  Fail("ffmpeg's file is broken: " + problem + quoted);
}

std::string TVideoRecorder::Finish() {
  Complete();
  const double seconds = static_cast<double>(framesQueued_) / kFramesPerSecond;
  return Label() + ": " + std::to_string(framesQueued_) + " frames (" + Duration(seconds) +
         ") written to " + output_.Path();
}

std::string TVideoRecorder::Abandon(const TInterruption& interruption) {
  const std::string heading = interruption.Heading(Label());
  if (framesQueued_ == 0) {
    return heading + ", before " + interruption.start +
           " where the recording starts; nothing was recorded";
  }
  if (output_.Replaces()) {
    return heading + "; " + output_.Path() +
           " is left as it was (an interrupted recording replaces nothing)";
  }
  Complete();
  return interruption.Kept(Label(), static_cast<double>(framesQueued_) / kFramesPerSecond,
                           output_.Path());
}

std::unique_ptr<TFrameSink> MakeVideoRecorder(const TOutputRow& row, const TOptions& options) {
  return std::make_unique<TVideoRecorder>(
      row.label, options.recordPath, row.format, row.check, options.overwrite,
      TVideoSettings{!options.noAudio, options.videoQuality, options.videoPreset,
                     options.videoThreads},
      options.ffmpegProgram);
}

}  // namespace app
