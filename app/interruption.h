#pragma once
// Ctrl-C, SIGTERM and SIGHUP during a headless run: the first one asks the run to stop at the
// next frame, so that what was made so far can be kept whole; a second one ends the program
// at once, as if nothing had been installed, and the helper it started with it.

namespace app {

class TInterruption {
 public:
  // Installs the handlers; the destructor puts the previous ones back.
  TInterruption();
  ~TInterruption();
  TInterruption(const TInterruption&) = delete;
  TInterruption& operator=(const TInterruption&) = delete;

  // The signal that asked for the stop, or 0.
  static int Pending();
  // The exit status a shell shows for that signal (128 + its number).
  static int ExitStatus(int signal) { return 128 + signal; }
  // The process group a second signal ends as well before the program (0: none): a child
  // in a group of its own is not reached by the terminal's Ctrl-C.
  static void EndAlongside(int group);
};

}  // namespace app
