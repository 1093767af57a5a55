#pragma once
// The program's standard streams as a user may hand them over: closed (`2>&-`) or on a full
// disk (`>/dev/full`).

namespace app {

// Opens /dev/null on any of descriptors 0 to 2 that is closed, so that no file the program
// opens later takes its number and gets its messages.
void OpenClosedStandardStreams();

// `status`, or 1 with a line on standard error when what went to standard output could not
// all be written.
int CheckedStandardOutput(int status);

}  // namespace app
