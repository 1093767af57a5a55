#include "app/capture.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "app/frame_digests.h"
#include "app/mainform.h"
#include "app/music_file.h"
#include "app/png_capture.h"
#include "app/progress.h"
#include "app/video_recorder.h"
#include "audio/offline_mpt_player.h"
#include "platform/cadencer.h"
#include "platform/fullscreen_viewer.h"
#include "platform/os/environment.h"

namespace app {
namespace {

// A capture spanning at least this many ticks reports progress as a recording does.
constexpr int kLongCaptureTicks = 30;

template <typename Make>
auto Checked(const char* what, Make make) {
  try {
    return make();
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(std::string(what) + ": " + e.what());
  }
}

}  // namespace

TCapture::TCapture(Tmainform& form, const TOptions& options, audio::OfflineMptPlayer& player)
    : form_(form), options_(options), player_(player) {
  if (!options_.captureDir.empty()) {
    png_ = Checked("capture", [&] {
      return std::make_unique<TPngCapture>(options_.captureDir, options_.captureTicks,
                                           options_.overwrite);
    });
  }
  if (options_.MusicOnly()) {
    musicFile_ = Checked("record", [&] {
      return std::make_unique<TMusicFile>(options_.recordPath, options_.overwrite,
                                          TVideoRecorder::kAudioRate);
    });
    // Each frame's moment matters, not its pixels.
    form_.GLFullScreenViewer1->FrameDisplay = platform::fdUnseen;
  } else if (!options_.recordPath.empty()) {
    recorder_ = Checked("record", [&] {
      return std::make_unique<TVideoRecorder>(
          options_.recordPath, options_.overwrite,
          TVideoSettings{!options_.noAudio, options_.videoQuality, options_.videoPreset,
                         options_.videoThreads},
          options_.ffmpegProgram);
    });
    // A refusing ffmpeg shows as a failed write, which says why, not as a silent death.
    platform::os::IgnoreBrokenPipes();
  }
  if (!options_.digestsPath.empty()) {
    digests_ = Checked("frame digests", [&] {
      return std::make_unique<TFrameDigests>(options_.digestsPath, options_.overwrite);
    });
  }
  // Counted the way the range was given; in show seconds for the pace.
  const TProgressRange range =
      CountsFrames() ? TProgressRange{"frame", options_.fromFrame, options_.untilFrame,
                                      static_cast<double>(options_.fromFrame) / kFramesPerSecond,
                                      static_cast<double>(options_.untilFrame) / kFramesPerSecond}
                     : TProgressRange{"tick", options_.fromTick, options_.EndTick(),
                                      static_cast<double>(options_.fromTick),
                                      static_cast<double>(options_.EndTick())};
  const bool recording = recorder_ || musicFile_;
  if (recording || (png_ && range.lastTime - range.firstTime >= kLongCaptureTicks)) {
    progress_ = std::make_unique<TProgress>(recording ? "record" : "capture", range, stderr,
                                            platform::os::IsTerminal(stderr));
  }
  if (range.firstTime >= kLongCaptureTicks) {
    const std::string to = range.unit + " " + std::to_string(range.first);
    seekProgress_ = std::make_unique<TProgress>(
        "seek to " + to, TProgressRange{range.unit, 0, range.first, 0.0, range.firstTime}, stderr,
        platform::os::IsTerminal(stderr));
  }
  interruption_ = std::make_unique<platform::os::TInterruptWatch>();
  form_.GLFullScreenViewer1->OnAfterRender = [this] { AfterRender(); };
  // The frames before --from are never shown, so they reach no OnAfterRender: the seek is
  // followed on the clock's progress, which every frame makes.
  auto& progress = form_.GLCadencer1->OnProgress;
  progress = [this, handler = progress](platform::TObject* sender, double delta, double time) {
    if (handler) handler(sender, delta, time);
    AfterSeekStep();
  };
}

TCapture::~TCapture() {
  form_.GLFullScreenViewer1->OnAfterRender = nullptr;
}

bool TCapture::Started() const {
  return options_.fromFrame > 0 ? FrameIndex() >= options_.fromFrame
                                : form_.State().Tick >= options_.fromTick;
}

bool TCapture::Ended() const {
  return options_.untilFrame >= 0 ? FrameIndex() >= options_.untilFrame
                                  : form_.State().Tick >= options_.EndTick();
}

void TCapture::AfterSeekStep() {
  if (Started()) {
    if (seekProgress_) {
      seekProgress_->Close();
      seekProgress_.reset();
    }
    return;
  }
  if (Interrupted()) return;
  if (seekProgress_) seekProgress_->Frame(form_.GLCadencer1->GetCurrentTime(), Reached());
}

void TCapture::Stop() {
  if (stopRequested_) return;
  stopRequested_ = true;
  form_.RequestStop();
}

bool TCapture::Interrupted() {
  if (interruptedBy_) return true;
  const int signal = platform::os::TInterruptWatch::Pending();
  if (!signal) return false;
  interruptedBy_ = signal;
  interruptedAt_ = Unit() + " " + std::to_string(Reached());
  Stop();
  return true;
}

void TCapture::AfterRender() {
  // Frames painted before the stop is heard belong to no range.
  if (stopRequested_ || Interrupted()) return;
  const int tick = form_.State().Tick;
  auto* viewer = form_.GLFullScreenViewer1;
  if (png_ && options_.captureTicks.count(tick) && !saved_.count(tick)) {
    saved_.insert(tick);
    const std::string path = Checked(
        "capture", [&] { return png_->Save(tick, viewer->OutputWidth(), viewer->OutputHeight()); });
    if (progress_) progress_->Close();
    std::fprintf(stderr, "capture: tick %d -> %s\n", tick, path.c_str());
  }
  // The range is half-open: the first frame of the end tick is the next range's (saved above
  // if asked, but no frame of this range).
  const bool end = Ended();
  if (digests_ && !end) {
    Checked("frame digests", [&] {
      digests_->Add(FrameIndex(), tick, viewer->OutputWidth(), viewer->OutputHeight());
      return 0;
    });
  }
  if (recorder_ && !end) AppendVideoFrame();
  if (musicFile_ && !end) AppendMusic();
  if (progress_) progress_->Frame(form_.GLCadencer1->GetCurrentTime(), Reached());
  if (end) Stop();
}

bool TCapture::CountsFrames() const {
  return options_.untilFrame >= 0;
}

std::string TCapture::Unit() const {
  return CountsFrames() ? "frame" : "tick";
}

long long TCapture::Reached() const {
  return CountsFrames() ? FrameIndex() : form_.State().Tick;
}

long long TCapture::FrameIndex() const {
  return std::llround(form_.GLCadencer1->GetCurrentTime() * TVideoRecorder::kFramesPerSecond);
}

// Each frame is one step of the clock's grid, so the video's frame k is the show's frame k of
// the range, and its music the 735 samples that follow the previous frame's.
void TCapture::AppendVideoFrame() {
  constexpr std::size_t kSamples = TVideoRecorder::kAudioFramesPerVideoFrame;
  if (!options_.noAudio) {
    music_.resize(kSamples * 2);
    player_.Render(music_.data(), kSamples);
  }
  auto* viewer = form_.GLFullScreenViewer1;
  // ffmpeg stopped taking frames: Finish says why.
  if (!recorder_->AddFrame(viewer->OutputWidth(), viewer->OutputHeight(), music_.data()) &&
      !Interrupted()) {
    Stop();
  }
}

void TCapture::AppendMusic() {
  constexpr std::size_t kSamples = TVideoRecorder::kAudioFramesPerVideoFrame;
  music_.resize(kSamples * 2);
  player_.Render(music_.data(), kSamples);
  Checked("record", [&] {
    musicFile_->Add(music_.data(), kSamples);
    return 0;
  });
}

int TCapture::FinishMusic(int signal) {
  const long long samples = musicFile_->FramesWritten();
  const double seconds = static_cast<double>(samples) / TVideoRecorder::kAudioRate;
  const std::string path = musicFile_->Path();
  if (signal && (samples == 0 || musicFile_->Replaces())) {
    musicFile_.reset();
    std::fprintf(stderr, "record: interrupted by %s at %s; nothing was kept\n",
                 platform::os::TInterruptWatch::Name(signal).c_str(), interruptedAt_.c_str());
    return platform::os::TInterruptWatch::ExitStatus(signal);
  }
  Checked("record", [&] {
    musicFile_->Publish();
    return 0;
  });
  if (signal) {
    std::fprintf(stderr, "record: interrupted by %s at %s; the %.1f s recorded are in %s\n",
                 platform::os::TInterruptWatch::Name(signal).c_str(), interruptedAt_.c_str(),
                 seconds, path.c_str());
    return platform::os::TInterruptWatch::ExitStatus(signal);
  }
  std::fprintf(stderr, "record: %lld frames of music (%s, %lld samples) written to %s\n",
               samples / TVideoRecorder::kAudioFramesPerVideoFrame, Duration(seconds).c_str(),
               samples, path.c_str());
  return 0;
}

int TCapture::Finish() {
  if (seekProgress_) seekProgress_->Close();
  if (progress_) progress_->Close();
  Interrupted();
  const int signal = interruptedBy_;
  const std::string named = signal ? platform::os::TInterruptWatch::Name(signal) : "";
  const char* name = named.c_str();
  // The lines of the frames rendered hold whatever becomes of the video; an interrupted run
  // replaces no file with part of one.
  if (digests_ && (!signal || !digests_->Replaces())) {
    Checked("frame digests", [&] {
      digests_->Publish();
      return 0;
    });
  }
  if (musicFile_) return FinishMusic(signal);
  if (signal && !recorder_) {
    std::fprintf(stderr, "capture: interrupted by %s at %s; the frames saved so far stay\n", name,
                 interruptedAt_.c_str());
  }
  if (recorder_) {
    const double seconds =
        static_cast<double>(recorder_->FramesWritten()) / TVideoRecorder::kFramesPerSecond;
    if (signal && recorder_->FramesWritten() == 0) {
      std::fprintf(stderr,
                   "record: interrupted by %s at %s, before %s %lld where the "
                   "recording starts; nothing was recorded\n",
                   name, interruptedAt_.c_str(), Unit().c_str(),
                   CountsFrames() ? options_.fromFrame : options_.fromTick);
      recorder_.reset();
      return platform::os::TInterruptWatch::ExitStatus(signal);
    }
    if (signal && recorder_->Replaces()) {
      // Part of a show is no replacement for a whole one.
      const std::string path = recorder_->Path();
      recorder_.reset();
      std::fprintf(stderr,
                   "record: interrupted by %s at %s; %s is left as it was (an interrupted "
                   "recording replaces nothing)\n",
                   name, interruptedAt_.c_str(), path.c_str());
      return platform::os::TInterruptWatch::ExitStatus(signal);
    }
    try {
      recorder_->Finish();
    } catch (const std::runtime_error& e) {
      // A Ctrl-C while ffmpeg ended is what cut its wait short.
      if (!Interrupted()) throw std::runtime_error(std::string("record: ") + e.what());
      std::fprintf(stderr, "record: interrupted by %s at %s; nothing was kept: %s\n",
                   platform::os::TInterruptWatch::Name(interruptedBy_).c_str(),
                   interruptedAt_.c_str(), e.what());
      return platform::os::TInterruptWatch::ExitStatus(interruptedBy_);
    }
    if (signal) {
      std::fprintf(stderr, "record: interrupted by %s at %s; the %.1f s recorded are in %s\n", name,
                   interruptedAt_.c_str(), seconds, recorder_->Path().c_str());
    } else {
      std::fprintf(stderr, "record: %d frames (%s) written to %s\n", recorder_->FramesWritten(),
                   Duration(seconds).c_str(), recorder_->Path().c_str());
    }
  }
  return signal ? platform::os::TInterruptWatch::ExitStatus(signal) : 0;
}

}  // namespace app
