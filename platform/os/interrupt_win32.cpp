#include "platform/os/interrupt.h"

#include "platform/os/windows_api.h"

#include <atomic>

namespace platform::os {
namespace {

// The console's events are numbered from 0 (Ctrl-C); kept one higher so that 0 means none.
std::atomic<int> g_pending{0};

// Runs on a thread of its own that the console starts.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
    return FALSE;
  }
  int none = 0;
  // Asked twice: not handled, so the system ends the program as it would have.
  return g_pending.compare_exchange_strong(none, static_cast<int>(event) + 1) ? TRUE : FALSE;
}

}  // namespace

TInterruptWatch::TInterruptWatch() {
  g_pending = 0;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

TInterruptWatch::~TInterruptWatch() {
  SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
}

int TInterruptWatch::Pending() {
  return g_pending;
}

std::string TInterruptWatch::Name(int request) {
  switch (request - 1) {
    case CTRL_C_EVENT:
      return "Ctrl-C";
    case CTRL_BREAK_EVENT:
      return "Ctrl-Break";
    case CTRL_CLOSE_EVENT:
      return "closing the console";
    default:
      return "console event " + std::to_string(request - 1);
  }
}

// What a program ended by Ctrl-C returns (STATUS_CONTROL_C_EXIT).
int TInterruptWatch::ExitStatus(int /*request*/) {
  return static_cast<int>(0xC000013AL);
}

// The child's job ends with the program, however it ends (TChildProcess).
void TInterruptWatch::EndAlongside(long long /*group*/) {}

// Windows raises no signal for a write to a closed pipe: the write fails.
void IgnoreBrokenPipes() {}

}  // namespace platform::os
