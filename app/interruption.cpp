#include "app/interruption.h"

#include <signal.h>

#include <csignal>
#include <iterator>

namespace app {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t g_pending = 0;
volatile std::sig_atomic_t g_group = 0;
struct sigaction g_previous[sizeof(kSignals) / sizeof(kSignals[0])];

void OnSignal(int signal) {
  if (g_pending != 0) {
    // Asked twice: the user does not want to wait for the file to be closed.
    if (g_group > 0) kill(-g_group, SIGKILL);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    raise(signal);
    return;
  }
  g_pending = signal;
}

}  // namespace

TInterruption::TInterruption() {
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

TInterruption::~TInterruption() {
  for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
}

int TInterruption::Pending() { return g_pending; }

void TInterruption::EndAlongside(int group) { g_group = group; }

}  // namespace app
