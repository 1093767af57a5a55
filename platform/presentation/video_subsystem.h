#pragma once
// The window system's connection, opened once and kept: closing and reopening a display
// connection in quick succession fails now and then on some servers.

#include <string>

namespace platform {

class TVideoSubsystem {
 public:
  TVideoSubsystem() = default;
  ~TVideoSubsystem();
  TVideoSubsystem(const TVideoSubsystem&) = delete;
  TVideoSubsystem& operator=(const TVideoSubsystem&) = delete;

  // Opens it unless it is open. A presentation that needs a display gets the system's
  // preferred driver when none is named, and no driver that shows nothing. False when it
  // cannot be opened; Error() says why.
  bool Open(bool needsDisplay);
  const std::string& Error() const { return error_; }

 private:
  bool open_ = false;
  std::string error_;
};

}  // namespace platform
