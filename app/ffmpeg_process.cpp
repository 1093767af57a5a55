#include "app/ffmpeg_process.h"

#include <unistd.h>

#include <stdexcept>

namespace app {
namespace {

// A frame is 3 MB: a larger pipe means fewer switches between the writer and ffmpeg.
constexpr int kPipeBytes = 1 << 20;

template <typename Make>
auto Checked(Make make) {
  try {
    return make();
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(std::string("record: ") + e.what());
  }
}

}  // namespace

TFfmpegProcess::TFfmpegProcess(const std::vector<std::string>& arguments, int outputFd) {
  namespace os = platform::os;
  const auto [videoRead, videoWrite] = Checked([] { return os::MakePipe(kPipeBytes); });
  video_ = videoWrite;
  const auto [audioRead, audioWrite] = Checked([] { return os::MakePipe(kPipeBytes); });
  audio_ = audioWrite;
  messages_ = Checked([] { return os::MakeScratchFile("ffmpeg-messages"); });
  try {
    child_ = std::make_unique<os::TChildProcess>(
        arguments, std::vector<std::pair<int, int>>{
                       {0, videoRead}, {2, messages_}, {3, audioRead}, {4, outputFd}});
  } catch (const std::runtime_error& e) {
    close(videoRead);
    close(audioRead);
    throw std::runtime_error(std::string("record: ") + e.what());
  }
  close(videoRead);
  close(audioRead);
}

TFfmpegProcess::~TFfmpegProcess() {
  Kill();
  CloseInputs();
  child_.reset();
  if (messages_ >= 0) close(messages_);
}

void TFfmpegProcess::Kill() {
  if (child_) child_->Kill();
}

void TFfmpegProcess::CloseInputs() {
  if (video_ >= 0) close(video_);
  if (audio_ >= 0) close(audio_);
  video_ = audio_ = -1;
}

bool TFfmpegProcess::Wait() { return child_ && child_->Wait(); }

std::string TFfmpegProcess::LastMessage() const {
  std::string text = platform::os::ReadWholeFile(messages_);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  const std::size_t start = text.find_last_of("\r\n");
  return start == std::string::npos ? text : text.substr(start + 1);
}

}  // namespace app
