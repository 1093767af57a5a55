/*
 * Works out the names and error words that both systems' TOutputFile code uses, and stops a
 * publish whose target has changed. The system code passes an error number to OutputProblem for
 * its words, and Fail throws them with the path as the user gave it. FailIfTakenMeanwhile has to
 * run before the file gets its name.
 */
#include "platform/os/output_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/os/files.h"

// What the systems' output files share: names and messages.
namespace platform::os {
namespace {

namespace fs = std::filesystem;

}  // namespace

// Staying in the result's folder lets a plain rename put the file in place: out/a.mp4 with suffix
// .7.0 becomes out/.a.mp4.7.0.
std::string HiddenSibling(const std::string& path, const std::string& suffix) {
  std::string name(1, '.');
  name += fs::path(path).filename().string();
  name += suffix;
  return (fs::path(path).parent_path() / name).string();
}

std::string FolderOf(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

// Another run (or the user) may have made or changed the file since it was opened: its work
// is not ours to replace.
void TOutputFile::FailIfTakenMeanwhile() const {
  // A missing file has the default identity, so this one comparison catches a file made, changed
  // or deleted since the opening.
  if (IdentityOf(target_) == replaced_) return;
  Fail(replaced_.exists
           ? "it was changed by another program while this one was written; it is left as it is"
           : "another program made it while this one was written; it is left as it is");
}

void TOutputFile::Fail(const std::string& why) const {
  throw std::runtime_error("cannot write " + path_ + ": " + why);
}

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
    case EEXIST:
      return "another program made it while this one was written; it is left as it is";
    default:
      if (IsDiskFull(error)) return "no space left on the disk of " + folder;
      return std::strerror(error);
  }
}

}  // namespace platform::os
