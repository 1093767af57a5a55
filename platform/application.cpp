#include "platform/application.h"

#include <unistd.h>

#include <algorithm>
#include <climits>

namespace platform {

TApplication::TApplication(TClock& clock) : clock_(clock) {}

void TApplication::PostMessage(std::function<void()> message) {
  posted_.push_back(std::move(message));
}

void TApplication::PostInput(std::function<void()> input) { input_.push_back(std::move(input)); }

bool TApplication::DispatchOne(std::size_t& postedBudget) {
  for (TMessageSource* source : sources_) source->PumpEvents();
  if (postedBudget > 0 && !posted_.empty()) {
    --postedBudget;
    auto message = std::move(posted_.front());
    posted_.pop_front();
    message();
    return true;
  }
  if (!input_.empty()) {
    auto input = std::move(input_.front());
    input_.pop_front();
    input();
    return true;
  }
  for (TMessageSource* source : sources_) {
    if (source->NeedsPaint()) {
      source->Paint();
      return true;
    }
  }
  const double now = clock_.Now();
  for (TTimer* timer : timers_) {
    if (timer->Due(now)) {
      timer->Fire(now);
      return true;
    }
  }
  return false;
}

// Only the messages posted before the call are dispatched: a handler that posts again (the
// frame clock re-posts its tick) is served by the next call, so a caller's loop around
// ProcessMessages always gets control back.
void TApplication::ProcessMessages() {
  std::size_t postedBudget = posted_.size();
  while (DispatchOne(postedBudget)) {
  }
}

void TApplication::Run() {
  while (!terminated_) {
    std::size_t postedBudget = posted_.size();
    if (!DispatchOne(postedBudget)) clock_.Sleep(1);
  }
}

std::string TApplication::ExeName() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

void TApplication::AddSource(TMessageSource* source) { sources_.push_back(source); }

void TApplication::RemoveSource(TMessageSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void TApplication::AddTimer(TTimer* timer) { timers_.push_back(timer); }

void TApplication::RemoveTimer(TTimer* timer) {
  timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
}

TTimer::TTimer(TApplication& app, std::string name) : TComponent(std::move(name)), app_(app) {
  app_.AddTimer(this);
  Restart();
}

TTimer::~TTimer() { app_.RemoveTimer(this); }

void TTimer::SetInterval(int milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  Restart();
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Restart();
}

void TTimer::Restart() { nextDue_ = app_.Clock().Now() + interval_ / 1000.0; }

void TTimer::Fire(double now) {
  const double period = interval_ / 1000.0;
  while (nextDue_ <= now) nextDue_ += period;
  if (OnTimer) OnTimer(this);
}

}  // namespace platform
