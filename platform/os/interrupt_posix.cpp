/*
 * Notes the first stop signal in a flag for the program to poll, and lets a second end the
 * process. The constructor installs OnSignal and saves the previous actions, which the destructor
 * restores. This state is file-wide, so watches must not overlap: a second would overwrite the
 * saved actions.
 */
#include "platform/os/interrupt.h"

#include <signal.h>
#include <string.h>

#include <csignal>
#include <iterator>

namespace platform::os {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t g_pending = 0;
// Zero means no group; the handler negates it because kill takes a negative number as a whole
// process group.
volatile std::sig_atomic_t g_group = 0;
struct sigaction g_previous[std::size(kSignals)];

void OnSignal(int signal) {
  if (g_pending != 0) {
    // Asked twice: the user does not want to wait for the file to be closed.
    if (g_group > 0) kill(-g_group, SIGKILL);
    // The signal is blocked while its handler runs, so the raised one takes its default, fatal
    // action on return.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    raise(signal);
    return;
  }
  g_pending = signal;
}

}  // namespace

TInterruptWatch::TInterruptWatch() {
  g_pending = 0;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    sigaction(kSignals[i], &action, &g_previous[i]);
    // A signal ignored by whoever started us (nohup, a background job) stays ignored.
    if (g_previous[i].sa_handler == SIG_IGN) sigaction(kSignals[i], &g_previous[i], nullptr);
  }
}

TInterruptWatch::~TInterruptWatch() {
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    sigaction(kSignals[i], &g_previous[i], nullptr);
  }
}

int TInterruptWatch::Pending() {
  return g_pending;
}

std::string TInterruptWatch::Name(int request) {
  const char* name = sigabbrev_np(request);
  return name ? std::string("SIG") + name : "signal " + std::to_string(request);
}

int TInterruptWatch::ExitStatus(int request) {
  // Shells add 128 to the signal number: SIGINT, 2, gives 130.
  return 128 + request;
}

void TInterruptWatch::EndAlongside(long long group) {
  g_group = static_cast<std::sig_atomic_t>(group);
}

void IgnoreBrokenPipes() {
  signal(SIGPIPE, SIG_IGN);
}

}  // namespace platform::os
