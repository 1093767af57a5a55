/*
 * Saves chosen frames as PNGs and records the run as a video, all from the viewer's after-render
 * hook. While recording, raw pixels go through a pipe to one ffmpeg process and the music goes to
 * a temporary file of floats. Finish ends both streams, waits for the encoder and starts a second
 * ffmpeg that joins picture and sound in the final file. It has to be called after the run: the
 * destructor only releases what is open and deletes the temporary files.
 */
#include "app/capture.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "app/mainform.h"
#include "audio/offline_mpt_player.h"
#include "platform/cadencer.h"
#include "platform/fullscreen_viewer.h"
#include "platform/offscreen_context.h"

extern char** environ;

namespace app {
namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kAudioRate = 44100;
// 44100 divides by 60 without a remainder, so the sound does not drift from the picture through
// rounding.
constexpr int kAudioFramesPerVideoFrame = kAudioRate / kFramesPerSecond;  // 735

// ffmpeg reads a file argument as a URL or an option unless told it is a plain file.
std::string FileArgument(const std::string& path) { return "file:" + path; }

// Starts a program with an argument vector (no shell involved); with `input` set, its
// standard input is a pipe returned there.
pid_t Spawn(const std::vector<std::string>& args, FILE** input) {
  // These pointers lead into the strings of `args`, which must outlive the spawn call; the closing
  // null marks the end of the vector.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int fds[2] = {-1, -1};
  if (input) {
    if (pipe(fds) != 0) throw std::runtime_error("record: cannot make a pipe to ffmpeg");
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    // The child must not keep the writing end, or ffmpeg would wait for ever for the end of its
    // own input.
    posix_spawn_file_actions_addclose(&actions, fds[1]);
  }
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent gives up the reading end, so that a write fails once ffmpeg is gone.
  if (input) close(fds[0]);
  if (error != 0) {
    if (input) close(fds[1]);
    throw std::runtime_error("record: cannot start ffmpeg (is it installed?)");
  }
  if (input) *input = fdopen(fds[1], "wb");
  return pid;
}

// Also reaps the child. Returns its exit status, or -1 when a signal ended it or the wait itself
// failed.
int Wait(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TCapture::TCapture(Tmainform& form, const TOptions& options, audio::OfflineMptPlayer& player)
    : form_(form), options_(options), player_(player) {
  if (!options_.captureDir.empty()) {
    std::error_code error;
    std::filesystem::create_directories(options_.captureDir, error);
    if (error) {
      throw std::runtime_error("capture: cannot make folder " + options_.captureDir + ": " +
                               error.message());
    }
  }
  if (!options_.recordPath.empty()) {
    // The process id in the names keeps two recordings made at the same time apart.
    const auto stem = std::filesystem::temp_directory_path() /
                      ("pelmit-" + std::to_string(getpid()));
    videoTemp_ = stem.string() + "-video.mp4";
    audioTemp_ = stem.string() + "-audio.f32";
    audio_ = std::fopen(audioTemp_.c_str(), "wb");
    if (!audio_) throw std::runtime_error("record: cannot write " + audioTemp_);
    // Raw video has no header, so ffmpeg cuts the stream by the size given here: 1024 x 768 x 4 =
    // 3,145,728 bytes a frame. The viewer has to be exactly that size.
    encoder_ = Spawn({"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-f", "rawvideo",
                      "-pixel_format", "rgba", "-video_size", "1024x768", "-framerate",
                      std::to_string(kFramesPerSecond), "-i", "pipe:0", "-c:v", "libx264",
                      "-preset", "veryfast", "-crf", "20", "-pix_fmt", "yuv420p",
                      FileArgument(videoTemp_)},
                     &video_);
  }
  // Replaces any hook already set instead of calling it in turn.
  form_.GLFullScreenViewer1->OnAfterRender = [this] { AfterRender(); };
}

TCapture::~TCapture() {
  form_.GLFullScreenViewer1->OnAfterRender = nullptr;
  // The pipe is closed before the wait, since ffmpeg runs until its input ends. After Finish these
  // handles are already reset and only the temporary files are left to remove.
  if (video_) std::fclose(video_);
  if (encoder_ > 0) Wait(encoder_);
  if (audio_) std::fclose(audio_);
  if (!videoTemp_.empty()) std::remove(videoTemp_.c_str());
  if (!audioTemp_.empty()) std::remove(audioTemp_.c_str());
}

void TCapture::AfterRender() {
  const int tick = form_.State().Tick;
  // Several frames can be drawn on one tick; saved_ lets only the first of them be written.
  if (options_.captureTicks.count(tick) && !saved_.count(tick)) SavePNG(tick);
  if (video_) AppendVideoFrames();
  if (!stopRequested_ && tick >= options_.EndTick()) {
    stopRequested_ = true;
    form_.RequestStop();
  }
}

void TCapture::SavePNG(int tick) {
  saved_.insert(tick);
  auto* viewer = form_.GLFullScreenViewer1;
  const auto pixels = platform::ReadFramebufferRGBA(viewer->Width(), viewer->Height());
  char name[32];
  std::snprintf(name, sizeof(name), "tick%03d.png", tick);
  const std::string path = (std::filesystem::path(options_.captureDir) / name).string();
  if (!platform::WritePNG(path, viewer->Width(), viewer->Height(), pixels)) {
    throw std::runtime_error("capture: cannot write " + path);
  }
  std::fprintf(stderr, "capture: tick %d -> %s\n", tick, path.c_str());
}

// The video keeps pace with the clock: a frame that took longer than 1/60 s of virtual time
// is repeated, so pictures and music stay together.
void TCapture::AppendVideoFrames() {
  auto* viewer = form_.GLFullScreenViewer1;
  const double now = form_.GLCadencer1->GetCurrentTime();
  // A run started part-way records from its first shown frame.
  if (framesWritten_ == 0) videoStart_ = now;
  // With 10 frames written and 0.25 s gone, 15 are due and this picture goes out five times. The
  // maximum gives each rendered picture at least one place, as with the first, where the elapsed
  // time is 0.
  const int due = std::max(framesWritten_ + 1,
                           static_cast<int>(std::lround((now - videoStart_) * kFramesPerSecond)));
  const auto pixels = platform::ReadFramebufferRGBA(viewer->Width(), viewer->Height());
  // Two floats, left and right, for each of the 735 sample frames.
  std::vector<float> music(static_cast<std::size_t>(kAudioFramesPerVideoFrame) * 2);
  for (; framesWritten_ < due; ++framesWritten_) {
    if (std::fwrite(pixels.data(), 1, pixels.size(), video_) != pixels.size()) {
      throw std::runtime_error("record: ffmpeg stopped taking frames");
    }
    // Inside the loop, so a repeated picture moves the music on as well.
    player_.Render(music.data(), kAudioFramesPerVideoFrame);
    std::fwrite(music.data(), sizeof(float), music.size(), audio_);
  }
}

void TCapture::Finish() {
  if (!video_) return;
  // Closing the pipe tells ffmpeg that the frames are complete, so it comes before Wait. Each
  // handle is reset once used up, which keeps the destructor from closing or waiting a second
  // time.
  std::fclose(video_);
  video_ = nullptr;
  std::fclose(audio_);
  audio_ = nullptr;
  const int encoded = Wait(encoder_);
  encoder_ = -1;
  if (encoded != 0) throw std::runtime_error("record: ffmpeg failed to encode the frames");
  // The sound file is bare floats, so format, rate and channel count have to stand before its -i.
  // The picture is copied without being encoded again.
  const pid_t mux = Spawn({"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-i",
                           FileArgument(videoTemp_), "-f", "f32le", "-ar",
                           std::to_string(kAudioRate), "-ac", "2", "-i",
                           FileArgument(audioTemp_), "-c:v", "copy", "-c:a", "aac", "-b:a",
                           "192k", "-shortest", FileArgument(options_.recordPath)},
                          nullptr);
  if (Wait(mux) != 0) throw std::runtime_error("record: ffmpeg failed to add the music");
}

}  // namespace app
