#pragma once
// A result file that appears at its path only when it is whole: it is written without a name
// in the folder it belongs in and linked there once complete, so an interrupted or failed run
// (a crash included) leaves neither a half-written file nor a temporary one behind. Where the
// file system cannot make unnamed files, a hidden temporary name in the same folder is used
// and removed on failure. An existing file is replaced only when asked, keeping its mode and
// owner, and only if nobody changed it meanwhile; a link is written through (it stays a link)
// and a FIFO, socket or device is never written. One implementation per system
// (output_file_posix.cpp, output_file_win32.cpp); Windows has no unnamed files, so there the
// hidden name is always used, and a crash may leave it behind.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::os {

class TOutputFile {
 public:
  // Opens the file's unnamed stand-in; throws std::runtime_error naming `path` and why when
  // its folder is missing, not a folder, or not writable, when `path` is a folder or not a
  // regular file, or when it exists and `overwrite` is false.
  TOutputFile(std::string path, bool overwrite);
  ~TOutputFile();  // discards the file unless it was published
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  const std::string& Path() const { return path_; }
  // Open for reading and writing; another process may write it through /dev/fd.
  int Descriptor() const { return fd_; }
  // The name another program opens the stand-in by where descriptors have none (Windows),
  // else "".
  const std::string& TemporaryName() const { return namedTemp_; }
  // Appends bytes; throws naming the file and why (a full disk, say).
  void Write(const std::uint8_t* data, std::size_t size);
  // Whether a file had the name when this one was opened.
  bool Replaces() const { return replaced_.exists; }
  // Gives the file its name, replacing the file that had it when this one was opened (and
  // nothing else). Throws naming the file and why.
  void Publish();

 private:
  struct TIdentity {
    bool exists = false;
    unsigned long long device = 0, inode = 0;
    long long size = 0, modified = 0;
    bool operator==(const TIdentity&) const = default;
  };
  static TIdentity IdentityOf(const std::string& path);
  [[noreturn]] void Fail(const std::string& why) const;
  void FailIfTakenMeanwhile() const;
  void PublishUnnamed();

  std::string path_;    // as the user named it
  std::string target_;  // where it goes: `path_` with a link at its end followed
  TIdentity replaced_;
  std::string namedTemp_;  // the fallback's temporary name, empty for an unnamed file
  int fd_ = -1;
  bool published_ = false;
};

// A hidden name beside `path`: ".NAME" followed by `suffix`.
std::string HiddenSibling(const std::string& path, const std::string& suffix);
// The folder `path` is in ("." for a bare name).
std::string FolderOf(const std::string& path);

// Why a file cannot be made at `path`, as words for an error line, from errno after the
// attempt.
std::string OutputProblem(const std::string& path, int error);

}  // namespace platform::os
