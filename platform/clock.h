#pragma once
// Time is injected: everything that reads or waits on time goes through a TClock, so tests
// and the capture mode step a virtual clock by hand and get the same result every run.

namespace platform {

class TClock {
 public:
  virtual ~TClock() = default;
  // Seconds on a monotonic time line.
  virtual double Now() const = 0;
  virtual void Sleep(int milliseconds) = 0;
  // Returns once Now() >= seconds (at once if that time has passed).
  virtual void WaitUntil(double seconds) = 0;
};

// The machine's high-resolution monotonic counter.
class TRealClock final : public TClock {
 public:
  double Now() const override;
  void Sleep(int milliseconds) override;
  void WaitUntil(double seconds) override;
};

// Time that moves only when the program waits or a test advances it.
class TVirtualClock final : public TClock {
 public:
  double Now() const override { return now_; }
  void Sleep(int milliseconds) override { now_ += milliseconds / 1000.0; }
  void WaitUntil(double seconds) override {
    if (seconds > now_) now_ = seconds;
  }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0.0;
};

// Virtual time on a grid of fixed steps, the frames of a video: a wait moves it on to the
// first step at or after the time asked, and sleeping moves nothing, so however the loop
// around the frames sleeps, the frame painted after k waits comes at exactly k steps. The
// time is kept as a count of steps, which sums do not round.
class TGridClock final : public TClock {
 public:
  explicit TGridClock(int stepsPerSecond);

  double Now() const override { return static_cast<double>(step_) / rate_; }
  void Sleep(int /*milliseconds*/) override {}
  void WaitUntil(double seconds) override;

  int StepsPerSecond() const { return rate_; }
  long long Step() const { return step_; }

 private:
  int rate_;
  long long step_ = 0;
};

}  // namespace platform
