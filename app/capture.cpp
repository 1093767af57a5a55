#include "app/capture.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "app/progress.h"
#include "audio/offline_mpt_player.h"
#include "platform/cadencer.h"
#include "platform/fullscreen_viewer.h"
#include "platform/read_back.h"
#include "platform/os/environment.h"
#include "show/mainform.h"

namespace app {
namespace {

// A start at least this many ticks in reports how far the seek to it is.
constexpr double kLongSeekTicks = 30;

// A sink's error, headed by its label.
template <typename Call>
auto Checked(const TFrameSink& sink, Call call) {
  try {
    return call();
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(sink.Label() + ": " + e.what());
  }
}

}  // namespace

// The picture the viewer has just drawn.
class TCapture::TFramebuffer final : public TFramePixels {
 public:
  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void ReadBottomUp(platform::TPixelOrder order, std::uint8_t* out) const override {
    platform::ReadFramebufferBottomUp(width_, height_, order, out);
  }

 private:
  int width_ = 0;
  int height_ = 0;
};

class TCapture::TLog final : public TRunLog {
 public:
  explicit TLog(const std::unique_ptr<TProgress>& progress) : progress_(progress) {}
  void Line(const std::string& text) override {
    if (progress_) progress_->Close();
    std::fprintf(stderr, "%s\n", text.c_str());
  }

 private:
  const std::unique_ptr<TProgress>& progress_;
};

TCapture::TCapture(show::Tmainform& form, const TOptions& options, audio::OfflineMptPlayer& player,
                   std::vector<std::unique_ptr<TFrameSink>> sinks)
    : form_(form),
      options_(options),
      player_(player),
      sinks_(std::move(sinks)),
      pixels_(std::make_unique<TFramebuffer>()),
      log_(std::make_unique<TLog>(progress_)) {
  for (const auto& sink : sinks_) {
    const TSinkNeeds needs = sink->Needs();
    needs_.pictures = needs_.pictures || needs.pictures;
    needs_.music = needs_.music || needs.music;
  }
  // Each frame's moment matters, not its pixels.
  if (!sinks_.empty() && !needs_.pictures) {
    form_.GLFullScreenViewer1->FrameDisplay = platform::fdUnseen;
  }
  // Counted the way the range was given; in show seconds for the pace.
  const TProgressRange range =
      CountsFrames() ? TProgressRange{"frame", options_.fromFrame, options_.untilFrame,
                                      static_cast<double>(options_.fromFrame) / kFramesPerSecond,
                                      static_cast<double>(options_.untilFrame) / kFramesPerSecond}
                     : TProgressRange{"tick", options_.fromTick, options_.EndTick(),
                                      static_cast<double>(options_.fromTick),
                                      static_cast<double>(options_.EndTick())};
  if (!sinks_.empty() && sinks_.front()->ShowsProgress(range.lastTime - range.firstTime)) {
    progress_ = std::make_unique<TProgress>(sinks_.front()->Label(), range, stderr,
                                            platform::os::IsTerminal(stderr));
  }
  if (range.firstTime >= kLongSeekTicks) {
    const std::string to = range.unit + " " + std::to_string(range.first);
    seekProgress_ = std::make_unique<TProgress>(
        "seek to " + to, TProgressRange{range.unit, 0, range.first, 0.0, range.firstTime}, stderr,
        platform::os::IsTerminal(stderr));
  }
  for (const auto& sink : sinks_) sink->Open(*log_);
  interruption_ = std::make_unique<platform::os::TInterruptWatch>();
  afterRender_ = form_.GLFullScreenViewer1->AddAfterRenderListener([this] { AfterRender(); });
  // The frames before --from are never shown, so they reach no after-render listener: the
  // seek is followed on the clock's progress, which every frame makes.
  auto& progress = form_.GLCadencer1->OnProgress;
  progress = [this, handler = progress](platform::TObject* sender, double delta, double time) {
    if (handler) handler(sender, delta, time);
    AfterSeekStep();
  };
}

TCapture::~TCapture() = default;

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

TInterruption TCapture::Interruption() const {
  return {platform::os::TInterruptWatch::Name(interruptedBy_), interruptedAt_,
          Unit() + " " + std::to_string(CountsFrames() ? options_.fromFrame : options_.fromTick)};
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
  return std::llround(form_.GLCadencer1->GetCurrentTime() * kFramesPerSecond);
}

void TCapture::AfterRender() {
  // Frames painted before the stop is heard belong to no range.
  if (stopRequested_ || Interrupted()) return;
  auto* viewer = form_.GLFullScreenViewer1;
  TFrame frame;
  frame.index = FrameIndex();
  frame.tick = form_.State().Tick;
  frame.width = viewer->OutputWidth();
  frame.height = viewer->OutputHeight();
  pixels_->SetSize(frame.width, frame.height);
  if (needs_.pictures) frame.pixels = pixels_.get();
  // The range is half-open: the first frame of the end tick is the next range's.
  const bool end = Ended();
  if (end) {
    for (const auto& sink : sinks_) Checked(*sink, [&] { sink->AddFollowing(frame); });
  } else {
    // Each frame is one step of the clock's grid, so its audio block is the one that follows
    // the previous frame's.
    if (needs_.music) {
      audio_.resize(kAudioBlockFrames * 2);
      player_.Render(audio_.data(), kAudioBlockFrames);
      frame.audio = audio_.data();
      frame.audioFrames = kAudioBlockFrames;
    }
    for (const auto& sink : sinks_) {
      // A sink that takes no more says why when it is finished.
      if (!Checked(*sink, [&] { return sink->Add(frame); }) && !Interrupted()) Stop();
    }
  }
  if (progress_) progress_->Frame(form_.GLCadencer1->GetCurrentTime(), Reached());
  if (end) Stop();
}

int TCapture::Finish() {
  if (seekProgress_) seekProgress_->Close();
  if (progress_) progress_->Close();
  Interrupted();
  const int signal = interruptedBy_;
  std::vector<std::string> lines(sinks_.size());
  // The first sink finishes last: the files beside it are whole whatever becomes of it.
  for (std::size_t i = sinks_.size(); i-- > 0;) {
    TFrameSink& sink = *sinks_[i];
    try {
      lines[i] = signal ? sink.Abandon(Interruption()) : sink.Finish();
    } catch (const std::runtime_error& e) {
      // An interrupt while the output was completed is what cut it short.
      if (!Interrupted()) throw std::runtime_error(sink.Label() + ": " + e.what());
      const std::string line =
          Interruption().Heading(sink.Label()) + "; nothing was kept: " + e.what();
      sinks_.clear();
      std::fprintf(stderr, "%s\n", line.c_str());
      return platform::os::TInterruptWatch::ExitStatus(interruptedBy_);
    }
  }
  sinks_.clear();
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    std::fprintf(stderr, "%s\n", line.c_str());
    break;
  }
  return signal ? platform::os::TInterruptWatch::ExitStatus(signal) : 0;
}

}  // namespace app
