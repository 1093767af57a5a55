#pragma once
// Requests from outside to stop: Ctrl-C, SIGTERM and SIGHUP on POSIX systems; the console's
// Ctrl-C, Ctrl-Break and close on Windows. While watched, the first one is only noted, so a
// run can stop at its next frame and keep what it made; a second one ends the program at
// once, as if nothing had been installed, and the child it started with it. One
// implementation per system (interrupt_posix.cpp, interrupt_win32.cpp).

#include <string>

namespace platform::os {

class TInterruptWatch {
 public:
  // Starts watching; the destructor puts the previous handling back.
  TInterruptWatch();
  ~TInterruptWatch();
  TInterruptWatch(const TInterruptWatch&) = delete;
  TInterruptWatch& operator=(const TInterruptWatch&) = delete;

  // The request that asked for the stop (a signal number, a console event), or 0.
  static int Pending();
  // Its name for a message ("SIGINT", "Ctrl-C").
  static std::string Name(int request);
  // The exit status the system's shells show for a program it ended.
  static int ExitStatus(int request);
  // The child group (TChildProcess::Group, 0: none) a second request ends as well before the
  // program: a child in a group of its own is not reached by the terminal's Ctrl-C.
  static void EndAlongside(long long group);
};

// Writes into a pipe whose reader has gone fail with an error instead of ending the program.
void IgnoreBrokenPipes();

}  // namespace platform::os
