#include "platform/os/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace platform::os {
namespace {

namespace fs = std::filesystem;

}  // namespace

TOutputFile::TOutputFile(std::string path, bool overwrite)
    : path_(std::move(path)), target_(path_) {
  struct stat st {};
  if (lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // Written through: the file the link names is replaced and the link stays.
    std::error_code error;
    const fs::path resolved = fs::canonical(path_, error);
    if (error)
      Fail("it is a link to " + fs::read_symlink(path_, error).string() + ", which does not exist");
    target_ = resolved.string();
  }
  if (stat(target_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) Fail(OutputProblem(target_, EISDIR));
    if (!S_ISREG(st.st_mode)) {
      const char* kind = S_ISFIFO(st.st_mode)   ? "a FIFO"
                         : S_ISSOCK(st.st_mode) ? "a socket"
                                                : "a device";
      Fail(std::string("it is ") + kind + ", not a file; name a file");
    }
    if (!overwrite) Fail("it exists; --overwrite replaces it");
    replaced_ = IdentityOf(target_);
  }
  const std::string folder = FolderOf(target_);
  fd_ = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      Fail(OutputProblem(target_, errno));
    }
    // No unnamed files here: a hidden name beside the result instead.
    std::string name = HiddenSibling(target_, ".XXXXXX");
    fd_ = mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) Fail(OutputProblem(target_, errno));
    fchmod(fd_, 0644);
    namedTemp_ = name;
  }
  if (replaced_.exists) {
    // The replacement is the same file to everyone who could read the old one.
    fchmod(fd_, st.st_mode & 07777);
    // Only the superuser may give a file away; otherwise it stays the caller's own.
    [[maybe_unused]] const int given = fchown(fd_, st.st_uid, st.st_gid);
  }
}

TOutputFile::TIdentity TOutputFile::IdentityOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return {};
  return {true, static_cast<unsigned long long>(st.st_dev),
          static_cast<unsigned long long>(st.st_ino), static_cast<long long>(st.st_size),
          static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

TOutputFile::~TOutputFile() {
  if (fd_ >= 0) close(fd_);
  if (!published_ && !namedTemp_.empty()) unlink(namedTemp_.c_str());
}

void TOutputFile::Write(const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t done = write(fd_, data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      Fail(OutputProblem(target_, errno));
    }
    data += done;
    size -= static_cast<std::size_t>(done);
  }
}

void TOutputFile::Publish() {
  FailIfTakenMeanwhile();
  if (!namedTemp_.empty()) {
    const unsigned flags = replaced_.exists ? 0 : RENAME_NOREPLACE;
    if (renameat2(AT_FDCWD, namedTemp_.c_str(), AT_FDCWD, target_.c_str(), flags) != 0) {
      Fail(OutputProblem(target_, errno));
    }
    published_ = true;
    return;
  }
  PublishUnnamed();
  published_ = true;
}

void TOutputFile::PublishUnnamed() {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  if (!replaced_.exists) {
    // A link never replaces a name: a file made meanwhile stays.
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      Fail(OutputProblem(target_, errno));
    }
    return;
  }
  // A link cannot replace a file, so the unnamed file gets a fresh name of its own first and
  // that name then takes the result's place in one step.
  static std::atomic<unsigned> counter{0};
  for (;;) {
    std::string tag = ".";
    tag += std::to_string(getpid());
    tag += '.';
    tag += std::to_string(counter++);
    const std::string name = HiddenSibling(target_, tag);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      Fail(OutputProblem(target_, errno));
    }
    if (rename(name.c_str(), target_.c_str()) != 0) {
      const int error = errno;
      unlink(name.c_str());
      Fail(OutputProblem(target_, error));
    }
    return;
  }
}

}  // namespace platform::os
