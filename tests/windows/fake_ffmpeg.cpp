// A stand-in for ffmpeg.exe, for recording under Wine where there is none: it drains the
// picture (standard input) and the music (descriptor 3, as the recorder hands it over) at
// once, as ffmpeg does, says on its standard error how many bytes each brought, and writes
// the file named by its last argument ("file:PATH") as the smallest ISO media file there is:
// a type box, a media box holding the picture's byte count, and an index box. With
// FAKE_FFMPEG_REFUSE set it refuses the job as an ffmpeg without the encoder would.

#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

long long Drain(int fd) {
  _setmode(fd, _O_BINARY);
  static thread_local char chunk[1 << 16];
  long long total = 0;
  int got = 0;
  while ((got = _read(fd, chunk, sizeof(chunk))) > 0) total += got;
  return got < 0 ? -1 : total;
}

void Box(std::FILE* out, const char* type, const unsigned char* body, std::uint32_t size) {
  const std::uint32_t whole = size + 8;
  const unsigned char head[4] = {
      static_cast<unsigned char>(whole >> 24), static_cast<unsigned char>(whole >> 16),
      static_cast<unsigned char>(whole >> 8), static_cast<unsigned char>(whole)};
  std::fwrite(head, 1, 4, out);
  std::fwrite(type, 1, 4, out);
  if (size) std::fwrite(body, 1, size, out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string last = argc > 1 ? argv[argc - 1] : "";
  if (last.rfind("file:", 0) != 0) {
    std::fprintf(stderr, "fake ffmpeg: no file: output\n");
    return 1;
  }
  if (std::getenv("FAKE_FFMPEG_REFUSE")) {
    std::fprintf(stderr, "Unknown encoder 'libx264'\n");
    return 1;
  }
  long long audio = 0;
  std::thread music([&audio] { audio = Drain(3); });
  const long long video = Drain(0);
  music.join();
  std::fprintf(stderr, "fake ffmpeg: %lld picture bytes, %lld music bytes\n", video, audio);
  if (video <= 0 || audio <= 0) return 1;
  std::FILE* out = std::fopen(last.substr(5).c_str(), "r+b");
  if (!out) out = std::fopen(last.substr(5).c_str(), "wb");
  if (!out) {
    std::fprintf(stderr, "fake ffmpeg: cannot open %s\n", last.c_str() + 5);
    return 1;
  }
  const unsigned char brand[8] = {'i', 's', 'o', 'm', 0, 0, 0, 0};
  unsigned char count[8];
  for (int i = 0; i < 8; ++i) count[i] = static_cast<unsigned char>(video >> (56 - 8 * i));
  Box(out, "ftyp", brand, 8);
  Box(out, "mdat", count, 8);
  Box(out, "moov", nullptr, 0);
  return std::fclose(out) == 0 ? 0 : 1;
}
