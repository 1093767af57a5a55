#pragma once
// The frame clock. Each tick sleeps, lets pending messages through (repaints, timer events,
// keys), then advances the scene, then the subscribed components, then OnProgress.

#include <vector>

#include "platform/application.h"
#include "platform/component.h"

namespace platform {

class TGLWorld;
class TGLCadencer;

enum TGLCadencerMode { cmASAP, cmIdle, cmManual };
enum TGLCadencerTimeReference { cmRTC, cmPerformanceCounter, cmExternal };

// A component the frame clock can advance.
class TGLCadenceAbleComponent : public TComponent {
 public:
  using TComponent::TComponent;
  virtual void DoProgress(const TProgressTimes& /*times*/) {}
};

// A cadence-able component that subscribes itself to the clock named by its Cadencer.
class TGLCadencedComponent : public TGLCadenceAbleComponent {
 public:
  using TGLCadenceAbleComponent::TGLCadenceAbleComponent;
  ~TGLCadencedComponent() override;

  TGLCadencer* Cadencer() const { return cadencer_; }
  void SetCadencer(TGLCadencer* cadencer);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TGLCadencer* cadencer_ = nullptr;
};

class TGLCadencer : public TComponent {
 public:
  INTRO_COMPONENT_CLASS(TGLCadencer)
  explicit TGLCadencer(TApplication& app, std::string name = {});
  ~TGLCadencer() override;

  TGLWorld* Scene() const { return scene_; }
  void SetScene(TGLWorld* scene) { scene_ = scene; }

  bool Enabled() const { return enabled_; }
  // False freezes the clock's time; True resumes it without counting the pause.
  void SetEnabled(bool enabled);

  TGLCadencerMode Mode() const { return mode_; }
  void SetMode(TGLCadencerMode mode);
  // Read from the scene description, which sets it, and never acted on: time comes from the
  // application's TClock whatever source is named here.
  TGLCadencerTimeReference TimeReference = cmPerformanceCounter;
  int SleepLength = -1;  // milliseconds slept at the start of each tick; < 0 none
  double TimeMultiplier = 1.0;

  // The time computed at the latest tick, in seconds since the clock was created.
  double CurrentTime() const { return currentTime_; }
  // The time now on this clock's time line.
  double GetCurrentTime() const;

  TGLProgressEvent OnProgress;

  // One tick's progress: the scene (unless no time passed), subscribers, OnProgress.
  void Progress();

  void Subscribe(TGLCadenceAbleComponent* component);
  void UnSubscribe(TGLCadenceAbleComponent* component);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void PostTick();
  void Tick();

  TApplication& app_;
  TGLWorld* scene_ = nullptr;
  bool enabled_ = true;
  TGLCadencerMode mode_ = cmASAP;
  double originTime_;
  double pausedAt_ = 0.0;
  double currentTime_ = 0.0;
  double lastTime_ = 0.0;
  bool tickPosted_ = false;
  bool progressing_ = false;
  std::vector<TGLCadenceAbleComponent*> subscribers_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Counts the fixed animation steps a frame owes. Steps were designed as fixed amounts for 60
// frames a second; a frame that comes later than one step's length after the last catches up
// with one step for every step-length slot that passed, so the ramps keep their length in
// seconds on a slow machine. Every frame gets at least one step (at a higher frame rate the
// show runs as fast as it always did), and at most `maxSteps`: beyond that the lost time is
// dropped and the show slows down rather than jumping ahead.
class TGLFrameSteps {
 public:
  static constexpr double kDefaultLength = 1.0 / 60.0;
  static constexpr int kDefaultMaxSteps = 6;

  explicit TGLFrameSteps(double stepLength = kDefaultLength, int maxSteps = kDefaultMaxSteps);

  // Strict: exactly one step per frame, however late it comes.
  bool Strict = false;

  // The steps due for a frame at `newTime` (seconds on the frame clock's time line).
  int StepsDue(double newTime);

 private:
  double stepLength_;
  int maxSteps_;
  bool started_ = false;
  double stepsTime_ = 0.0;  // the time the steps so far have covered
};

}  // namespace platform
