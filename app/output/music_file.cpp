/*
 * Writes the audio blocks of a run to a sound file through libsndfile, converting each to 16-bit
 * samples in Add. The library writes through the descriptor of file_, so its handle must be closed
 * before file_ is published; Publish keeps that order for both Finish and Abandon. The destructor
 * closes a handle still open and publishes nothing.
 */
#include "app/output/music_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/progress.h"

namespace app {
namespace {

SNDFILE* Handle(void* sound) { return static_cast<SNDFILE*>(sound); }

}  // namespace

TMusicFile::TMusicFile(std::string label, const std::string& path, const std::string& format,
                       bool overwrite, int sampleRate)
    : TFrameSink(std::move(label)), file_(path, overwrite), sampleRate_(sampleRate) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 2;
  info.format = (format == "flac" ? SF_FORMAT_FLAC : SF_FORMAT_WAV) | SF_FORMAT_PCM_16;
  // SF_FALSE leaves the descriptor open after sf_close: it belongs to file_, which is published
  // after that.
  SNDFILE* sound = sf_open_fd(file_.Descriptor(), SFM_WRITE, &info, SF_FALSE);
  if (!sound) throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
  sound_ = sound;
}

TMusicFile::~TMusicFile() { Close(); }

void TMusicFile::Close() {
  if (sound_) sf_close(Handle(sound_));
  sound_ = nullptr;
}

bool TMusicFile::Add(const TFrame& frame) {
  // Converted here, by one rule for both formats: the library rounds floats for FLAC
  // otherwise than for WAV, and a join of the two would click by a bit.
  samples_.resize(2 * frame.audioFrames);
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    // Clamped first, as a louder sample would not fit a short. Full scale is the same both ways:
    // 1.0 gives 32767 and -1.0 gives -32767.
    const float scaled = std::clamp(frame.audio[i], -1.0f, 1.0f) * 32767.0f;
    samples_[i] = static_cast<short>(std::lrint(scaled));
  }
  const auto count = static_cast<sf_count_t>(frame.audioFrames);
  if (sf_writef_short(Handle(sound_), samples_.data(), count) != count) {
    throw std::runtime_error("cannot write " + file_.Path() + ": " + sf_strerror(Handle(sound_)));
  }
  frames_ += count;
  return true;
}

void TMusicFile::Publish() {
  // The header's lengths are written at the close.
  const int error = sound_ ? sf_close(Handle(sound_)) : 0;
  // Cleared before the throw below, or the destructor would close the handle a second time.
  sound_ = nullptr;
  if (error != 0) {
    throw std::runtime_error("cannot write " + file_.Path() + ": " + sf_error_number(error));
  }
  file_.Publish();
}

std::string TMusicFile::Finish() {
  Publish();
  const double seconds = static_cast<double>(frames_) / sampleRate_;
  // A video frame has kAudioBlockFrames sample frames: at 735, 44100 samples are reported as 60
  // frames.
  return Label() + ": " + std::to_string(frames_ / kAudioBlockFrames) + " frames of music (" +
         Duration(seconds) + ", " + std::to_string(frames_) + " samples) written to " +
         file_.Path();
}

std::string TMusicFile::Abandon(const TInterruption& interruption) {
  const std::string heading = interruption.Heading(Label());
  // With no music yet, or an existing file in its place, the part is closed but not published.
  if (frames_ == 0 || file_.Replaces()) {
    Close();
    return heading + "; nothing was kept";
  }
  Publish();
  return interruption.Kept(Label(), static_cast<double>(frames_) / sampleRate_, file_.Path());
}

std::unique_ptr<TFrameSink> MakeMusicFile(const TOutputRow& row, const TOptions& options) {
  return std::make_unique<TMusicFile>(row.label, options.recordPath, row.format,
                                      options.overwrite, kAudioRate);
}

}  // namespace app
