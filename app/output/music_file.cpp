#include "app/output/music_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace app {
namespace {

std::string Extension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

SNDFILE* Handle(void* sound) { return static_cast<SNDFILE*>(sound); }

}  // namespace

bool TMusicFile::Names(const std::string& path) {
  const std::string ext = Extension(path);
  return ext == ".wav" || ext == ".flac";
}

TMusicFile::TMusicFile(const std::string& path, bool overwrite, int sampleRate)
    : file_(path, overwrite) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 2;
  info.format = (Extension(path) == ".flac" ? SF_FORMAT_FLAC : SF_FORMAT_WAV) | SF_FORMAT_PCM_16;
  SNDFILE* sound = sf_open_fd(file_.Descriptor(), SFM_WRITE, &info, SF_FALSE);
  if (!sound) throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
  sound_ = sound;
}

TMusicFile::~TMusicFile() { Close(); }

void TMusicFile::Close() {
  if (sound_) sf_close(Handle(sound_));
  sound_ = nullptr;
}

void TMusicFile::Add(const float* interleavedStereo, std::size_t frames) {
  // Converted here, by one rule for both formats: the library rounds floats for FLAC
  // otherwise than for WAV, and a join of the two would click by a bit.
  samples_.resize(2 * frames);
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    const float scaled = std::clamp(interleavedStereo[i], -1.0f, 1.0f) * 32767.0f;
    samples_[i] = static_cast<short>(std::lrint(scaled));
  }
  const auto count = static_cast<sf_count_t>(frames);
  if (sf_writef_short(Handle(sound_), samples_.data(), count) != count) {
    throw std::runtime_error("cannot write " + Path() + ": " + sf_strerror(Handle(sound_)));
  }
  frames_ += count;
}

void TMusicFile::Publish() {
  // The header's lengths are written at the close.
  const int error = sound_ ? sf_close(Handle(sound_)) : 0;
  sound_ = nullptr;
  if (error != 0) throw std::runtime_error("cannot write " + Path() + ": " + sf_error_number(error));
  file_.Publish();
}

}  // namespace app
