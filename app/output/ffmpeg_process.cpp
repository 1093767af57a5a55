#include "app/output/ffmpeg_process.h"

#include <cerrno>
#include <thread>

#include "platform/os/files.h"
#include "platform/os/interrupt.h"

namespace app {
namespace {

namespace os = platform::os;

// A frame is 3 MB: a larger pipe means fewer switches between the writer and ffmpeg.
constexpr int kPipeBytes = 1 << 20;
// An ffmpeg at work uses the processor: one that takes no input and does nothing for this
// long waits for something that will not come. A slow disk that blocks it for longer fails
// the recording rather than hanging it.
constexpr auto kPatience = std::chrono::seconds(5);
// After a Ctrl-C the user waits: a hung ffmpeg must not hold the end up for long.
constexpr auto kPatienceWhenInterrupted = std::chrono::seconds(1);
// How often a waiting write or exit looks at it.
constexpr int kLookMilliseconds = 50;

}  // namespace

std::chrono::milliseconds TFfmpegProcess::Patience() {
  return os::TInterruptWatch::Pending() ? kPatienceWhenInterrupted : kPatience;
}

TFfmpegProcess::TFfmpegProcess(const std::vector<std::string>& arguments, int outputFd) {
  const auto [videoRead, videoWrite] = os::MakePipe(kPipeBytes);
  video_ = videoWrite;
  const auto [audioRead, audioWrite] = os::MakePipe(kPipeBytes);
  audio_ = audioWrite;
  messages_ = os::MakeScratchFile("ffmpeg-messages");
  try {
    // In the background: what it takes from the rasteriser's threads delays the frames it
    // waits for, while the queue in front of it lets it fall behind and catch up when they
    // wait (for their next scene, for the queue).
    child_ = std::make_unique<os::TChildProcess>(
        arguments,
        std::vector<std::pair<int, int>>{
            {0, videoRead}, {2, messages_}, {3, audioRead}, {4, outputFd}},
        os::cpBackground);
  } catch (...) {
    os::CloseDescriptor(videoRead);
    os::CloseDescriptor(audioRead);
    throw;
  }
  os::CloseDescriptor(videoRead);
  os::CloseDescriptor(audioRead);
  os::TInterruptWatch::EndAlongside(child_->Group());
}

TFfmpegProcess::~TFfmpegProcess() {
  Kill();
  CloseInputs();
  if (child_) Wait();
  if (messages_ >= 0) os::CloseDescriptor(messages_);
}

void TFfmpegProcess::Kill() {
  if (child_) child_->Kill();
}

bool TFfmpegProcess::Idle(bool progress) {
  const auto now = std::chrono::steady_clock::now();
  // Input taken is work enough; the processor time is read only while nothing moves.
  const long long ticks = progress ? -1 : child_->ProcessorTime();
  if (progress || ticks != cpuTicks_) {
    cpuTicks_ = ticks;
    lastWork_ = now;
    return false;
  }
  return now - lastWork_ >= Patience();
}

bool TFfmpegProcess::Feed(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  Idle(true);
  while (size > 0) {
    const long long done = os::WriteWithin(fd, bytes, size, kLookMilliseconds);
    if (done > 0) {
      bytes += done;
      size -= static_cast<std::size_t>(done);
      Idle(true);
      continue;
    }
    if (done < 0) return false;  // EPIPE: ffmpeg is gone
    if (Idle(false)) {
      stalled_ = true;
      Kill();
      errno = ETIMEDOUT;
      return false;
    }
  }
  return true;
}

void TFfmpegProcess::CloseInputs() {
  if (video_ >= 0) os::CloseDescriptor(video_);
  if (audio_ >= 0) os::CloseDescriptor(audio_);
  video_ = audio_ = -1;
}

bool TFfmpegProcess::Wait() {
  if (!child_) return false;
  Idle(true);
  while (!child_->Ended()) {
    if (!stalled_ && Idle(false)) {
      stalled_ = true;
      Kill();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kLookMilliseconds));
  }
  os::TInterruptWatch::EndAlongside(0);
  return child_->Wait() && !stalled_;
}

std::string TFfmpegProcess::LastMessage() const {
  std::string text = os::ReadWholeFile(messages_);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  const std::size_t start = text.find_last_of("\r\n");
  return start == std::string::npos ? text : text.substr(start + 1);
}

}  // namespace app
