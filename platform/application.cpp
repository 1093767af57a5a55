#include "platform/application.h"

#include <algorithm>

#include "platform/os/environment.h"

namespace platform {
namespace {

template <typename T>
bool Contains(const std::vector<T*>& items, const T* item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

}  // namespace

TApplication::TApplication(TClock& clock) : clock_(clock) {}

void TApplication::PostMessage(std::function<void()> message) {
  posted_.push_back(std::move(message));
}

void TApplication::PostInput(std::function<void()> input) { input_.push_back(std::move(input)); }

bool TApplication::DispatchOne(TPass& pass) {
  for (TMessageSource* source : sources_) source->PumpEvents();
  if (pass.posted > 0 && !posted_.empty()) {
    --pass.posted;
    auto message = std::move(posted_.front());
    posted_.pop_front();
    message();
    pass.painted.clear();
    return true;
  }
  if (pass.input > 0 && !input_.empty()) {
    --pass.input;
    auto input = std::move(input_.front());
    input_.pop_front();
    input();
    pass.painted.clear();
    return true;
  }
  for (TMessageSource* source : sources_) {
    if (source->NeedsPaint() && !Contains(pass.painted, source)) {
      pass.painted.push_back(source);
      source->Paint();
      return true;
    }
  }
  const double now = clock_.Now();
  for (TTimer* timer : timers_) {
    if (timer->Due(now) && !Contains(pass.fired, timer)) {
      pass.fired.push_back(timer);
      timer->Fire(now);
      pass.painted.clear();
      return true;
    }
  }
  return false;
}

TApplication::TPass TApplication::NewPass() {
  for (TMessageSource* source : sources_) source->PumpEvents();
  return TPass{posted_.size(), input_.size(), {}, {}};
}

// A call serves only what is waiting when it starts, and each thing once: the messages and
// input posted before it, each due timer one event, and a repaint only after something else
// happened. A frame that takes longer than a timer's interval would otherwise leave that
// timer due after every repaint, and the call (and the frame clock's tick around it) would
// never end. A handler that posts again (the frame clock re-posts its tick) is served by the
// next call.
void TApplication::ProcessMessages() {
  TPass pass = NewPass();
  while (DispatchOne(pass)) {
  }
}

void TApplication::Run() {
  while (!terminated_) {
    TPass pass = NewPass();
    if (!DispatchOne(pass)) clock_.Sleep(1);
  }
}

std::string TApplication::ExeName() {
  const std::u8string name = os::ExecutablePath().u8string();
  return std::string(name.begin(), name.end());
}

std::filesystem::path TApplication::ExeFolder() { return os::ExecutablePath().parent_path(); }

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
  while (nextDue_ <= now + kTolerance) nextDue_ += period;
  if (OnTimer) OnTimer(this);
}

}  // namespace platform
