#pragma once
// Whether an encoder's output is a whole file: an encoder may report success after the disk
// filled while it wrote the index, leaving a file that no player opens.

#include <string>

namespace app {

// For an ISO media file (.mp4, .mov): the top-level boxes must tile the file exactly and
// include the media data and its index ('moov'). Returns why not, or "" when whole.
std::string IsoMediaProblem(int fd);

}  // namespace app
