#pragma once
// One thread, one message queue. Messages are dispatched in the order a desktop message
// loop gives them: posted messages first (oldest first), then input, then a repaint of an
// invalidated window, then a due timer. Repaints and timer events are made only when
// nothing else is waiting, which is why a busy loop delays (and merges) them. One call of
// ProcessMessages gives each timer at most one event and repaints a window again only after
// something else was dispatched, so however slow the repaints and timer handlers are, the
// call returns and the caller (the frame clock) gets its turn.

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/component.h"

namespace platform {

class TTimer;

// A window, seen by the message loop: it feeds input into the queue and paints when
// invalidated.
class TMessageSource {
 public:
  virtual ~TMessageSource() = default;
  // Moves pending window-system events into the application's input queue.
  virtual void PumpEvents() = 0;
  virtual bool NeedsPaint() const = 0;
  virtual void Paint() = 0;
};

class TApplication {
 public:
  explicit TApplication(TClock& clock);
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  TClock& Clock() const { return clock_; }

  void PostMessage(std::function<void()> message);
  void PostInput(std::function<void()> input);

  // Dispatches what is pending, each timer at most once, then returns.
  void ProcessMessages();
  // The message loop: dispatches until termination is requested.
  void Run();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

  // Path of the running executable (UTF-8), and its folder.
  static std::string ExeName();
  static std::filesystem::path ExeFolder();

  void AddSource(TMessageSource* source);
  void RemoveSource(TMessageSource* source);
  void AddTimer(TTimer* timer);
  void RemoveTimer(TTimer* timer);

 private:
  // What one call may still dispatch.
  struct TPass {
    std::size_t posted;
    std::size_t input;
    std::vector<TTimer*> fired;
    std::vector<TMessageSource*> painted;  // since the last other dispatch
  };
  TPass NewPass();
  bool DispatchOne(TPass& pass);

  TClock& clock_;
  std::deque<std::function<void()>> posted_;
  std::deque<std::function<void()>> input_;
  std::vector<TMessageSource*> sources_;
  std::vector<TTimer*> timers_;
  bool terminated_ = false;
};

// Fires OnTimer every Interval milliseconds of the application's clock while enabled.
// Elapsed intervals that could not be delivered in time merge into one event.
class TTimer : public TComponent {
 public:
  INTRO_COMPONENT_CLASS(TTimer)
  explicit TTimer(TApplication& app, std::string name = {});
  ~TTimer() override;

  int Interval() const { return interval_; }
  // Restarts the countdown from now, as re-arming a system timer does.
  void SetInterval(int milliseconds);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  TNotifyEvent OnTimer;

  // For the message loop.
  bool Due(double now) const {
    return enabled_ && interval_ > 0 && OnTimer && now + kTolerance >= nextDue_;
  }
  void Fire(double now);

 private:
  // An event due at a frame of a virtual clock's grid comes at that frame, not at the next
  // one for a rounding of the sum that made its time.
  static constexpr double kTolerance = 1e-9;

  void Restart();

  TApplication& app_;
  int interval_ = 1000;
  bool enabled_ = true;
  double nextDue_ = 0.0;
};

}  // namespace platform
