#pragma once
// A result file that appears at its path only when it is whole: it is written without a name
// in the folder it belongs in and linked there once complete, so an interrupted or failed run
// (a crash included) leaves neither a half-written file nor a temporary one behind. Where the
// file system cannot make unnamed files, a hidden temporary name in the same folder is used
// and removed on failure.

#include <cstddef>
#include <cstdint>
#include <string>

namespace app {

class TOutputFile {
 public:
  // Opens the file's unnamed stand-in; throws std::runtime_error naming `path` and why when
  // its folder is missing, not a folder, or not writable, or when `path` is a folder.
  explicit TOutputFile(std::string path);
  ~TOutputFile();  // discards the file unless it was published
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  const std::string& Path() const { return path_; }
  // Open for reading and writing; another process may write it through /dev/fd.
  int Descriptor() const { return fd_; }
  // Appends bytes; throws naming the file and why (a full disk, say).
  void Write(const std::uint8_t* data, std::size_t size);
  // Its size now.
  long long Size() const;
  // Gives the file its name, replacing whatever had it. Throws naming the file and why.
  void Publish();

 private:
  std::string path_;
  std::string namedTemp_;  // the fallback's temporary name, empty for an unnamed file
  int fd_ = -1;
  bool published_ = false;
};

// Why a file cannot be made at `path`, as words for an error line, from errno after the
// attempt.
std::string OutputProblem(const std::string& path, int error);

}  // namespace app
