#include "app/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace app {
namespace {

namespace fs = std::filesystem;

std::string FolderOf(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

[[noreturn]] void Fail(const std::string& path, int error) {
  throw std::runtime_error("cannot write " + path + ": " + OutputProblem(path, error));
}

}  // namespace

std::string OutputProblem(const std::string& path, int error) {
  const std::string folder = FolderOf(path);
  switch (error) {
    case ENOENT:
      return "the folder " + folder + " does not exist";
    case ENOTDIR:
      return folder + " is not a folder";
    case EROFS:
      return "the folder " + folder + " is on a read-only file system";
    case EACCES:
    case EPERM:
      return "the folder " + folder + " is not writable";
    case EISDIR:
      return "it is a folder";
    default:
      if (platform::os::IsDiskFull(error)) return "no space left on the disk of " + folder;
      return std::strerror(error);
  }
}

TOutputFile::TOutputFile(std::string path) : path_(std::move(path)) {
  std::error_code error;
  if (fs::is_directory(path_, error)) Fail(path_, EISDIR);
  file_ = platform::os::CreateUnnamedFile(path_);
  if (file_.fd < 0) Fail(path_, errno);
}

TOutputFile::~TOutputFile() { platform::os::CloseUnnamedFile(file_, published_); }

void TOutputFile::Write(const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t done = write(file_.fd, data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      Fail(path_, errno);
    }
    data += done;
    size -= static_cast<std::size_t>(done);
  }
}

long long TOutputFile::Size() const { return platform::os::FileSize(file_.fd); }

void TOutputFile::Publish() {
  if (!platform::os::NameFile(file_, path_)) Fail(path_, errno);
  published_ = true;
}

}  // namespace app
