#pragma once
// The program's standard output as a user may hand it over: on a full disk (`>/dev/full`).
// (Closed streams are opened by platform::os::OpenStandardStreams.)

namespace app {

// `status`, or 1 with a line on standard error when what went to standard output could not
// all be written.
int CheckedStandardOutput(int status);

}  // namespace app
