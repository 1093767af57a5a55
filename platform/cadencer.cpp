/*
 * Keeps animation running through a message that renews itself: PostTick queues Tick, and Tick
 * ends by queuing the next one. Stopping the clock or leaving cmASAP breaks that chain, and
 * SetEnabled or SetMode starts it again through PostTick. Cadenced components and their clock
 * point at each other, so each side drops its pointer when the other goes away. The step counter
 * at the end stands apart and works only from the times passed to it.
 */
#include "platform/cadencer.h"

#include <algorithm>
#include <cmath>

#include "platform/assert.h"
#include "platform/world.h"

namespace platform {

TGLCadencedComponent::~TGLCadencedComponent() { SetCadencer(nullptr); }

void TGLCadencedComponent::SetCadencer(TGLCadencer* cadencer) {
  if (cadencer == cadencer_) return;
  if (cadencer_) {
    cadencer_->UnSubscribe(this);
    RemoveFreeNotification(cadencer_);
  }
  cadencer_ = cadencer;
  if (cadencer_) {
    cadencer_->Subscribe(this);
    FreeNotification(cadencer_);
  }
}

// The clock is already going away, so the pointer is cleared without unsubscribing from it.
void TGLCadencedComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component == cadencer_) cadencer_ = nullptr;
  TGLCadenceAbleComponent::Notification(component, operation);
}

TGLCadencer::TGLCadencer(TApplication& app, std::string name)
    : TComponent(std::move(name)), app_(app), originTime_(app.Clock().Now()) {
  PostTick();
}

TGLCadencer::~TGLCadencer() {
  *alive_ = false;
  for (TGLCadenceAbleComponent* c : std::vector(subscribers_)) RemoveFreeNotification(c);
}

double TGLCadencer::GetCurrentTime() const {
  const double now = enabled_ ? app_.Clock().Now() : pausedAt_;
  return (now - originTime_) * TimeMultiplier;
}

void TGLCadencer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  if (enabled) {
    // Moves the origin forward by the length of the pause. With origin 0, paused at 5 and resumed
    // at 8, the origin becomes 3 and the clock reads 5 again.
    originTime_ += app_.Clock().Now() - pausedAt_;
  } else {
    pausedAt_ = app_.Clock().Now();
  }
  enabled_ = enabled;
  if (enabled_) PostTick();
}

void TGLCadencer::SetMode(TGLCadencerMode mode) {
  mode_ = mode;
  PostTick();
}

// tickPosted_ keeps at most one tick in the queue, however often the mode or enabled state
// changes. The captured flag turns a tick that outlives the clock into a no-op.
void TGLCadencer::PostTick() {
  if (tickPosted_ || !enabled_ || mode_ != cmASAP) return;
  tickPosted_ = true;
  app_.PostMessage([this, alive = alive_] {
    if (*alive) Tick();
  });
}

void TGLCadencer::Tick() {
  tickPosted_ = false;
  if (!enabled_ || mode_ != cmASAP) return;
  if (SleepLength >= 0) app_.Clock().Sleep(SleepLength);
  // A handler may destroy this clock during ProcessMessages, so the flag is held locally and read
  // before any member.
  const auto alive = alive_;
  app_.ProcessMessages();
  if (!*alive || !enabled_) return;  // stopped while messages were dispatched
  Progress();
  PostTick();
}

void TGLCadencer::Progress() {
  if (progressing_) return;  // a handler asked for progress from inside progress
  // Clears the flag on every way out, including an exception from a handler.
  struct Guard {
    bool& flag;
    ~Guard() { flag = false; }
  } guard{progressing_ = true};
  const double newTime = GetCurrentTime();
  const TProgressTimes times{newTime - lastTime_, newTime};
  lastTime_ = newTime;
  currentTime_ = newTime;
  // Only the scene is skipped when no time passed; subscribers and OnProgress still run with a
  // zero delta.
  if (scene_ && times.deltaTime != 0.0) scene_->Progress(times);
  // Looping over a copy lets a handler subscribe or unsubscribe; a component added here is first
  // advanced next time.
  for (TGLCadenceAbleComponent* c : std::vector(subscribers_)) c->DoProgress(times);
  if (OnProgress) OnProgress(this, times.deltaTime, times.newTime);
}

void TGLCadencer::Subscribe(TGLCadenceAbleComponent* component) {
  if (std::find(subscribers_.begin(), subscribers_.end(), component) != subscribers_.end()) {
    return;
  }
  subscribers_.push_back(component);
  FreeNotification(component);
}

void TGLCadencer::UnSubscribe(TGLCadenceAbleComponent* component) {
  subscribers_.erase(std::remove(subscribers_.begin(), subscribers_.end(), component),
                     subscribers_.end());
  RemoveFreeNotification(component);
}

void TGLCadencer::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove) {
    subscribers_.erase(std::remove(subscribers_.begin(), subscribers_.end(), component),
                       subscribers_.end());
  }
}

TGLFrameSteps::TGLFrameSteps(double stepLength, int maxSteps)
    : stepLength_(stepLength), maxSteps_(maxSteps) {
  INTRO_ASSERT(stepLength > 0.0, "TGLFrameSteps: the step length must be positive");
  INTRO_ASSERT(maxSteps >= 1, "TGLFrameSteps: at least one step per frame");
}

int TGLFrameSteps::StepsDue(double newTime) {
  // Strict mode also moves stepsTime_ along, so switching it off later brings no burst of catch-up
  // steps.
  if (Strict || !started_) {
    started_ = true;
    stepsTime_ = newTime;
    return 1;
  }
  // A hair of tolerance, so that a frame exactly k slots late is not read as k - 1 slots
  // after rounding in the sums of the clock.
  constexpr double kTolerance = 1e-6;
  const double slots = std::floor((newTime - stepsTime_) / stepLength_ + kTolerance);
  // With 1/60 s steps and a limit of 6, a frame 0.2 s late owes 12 slots, gets 6, and the rest is
  // forgotten. Comparing as double also keeps a huge gap from overflowing the cast below.
  if (slots > maxSteps_) {
    stepsTime_ = newTime;
    return maxSteps_;
  }
  // At 1/60 s steps, a 0.04 s gap gives 2 steps, and the remaining 0.0067 s carries over to the
  // next frame.
  const int steps = std::max(1, static_cast<int>(slots));
  // A frame earlier than one slot still steps once; that step is not credited against later
  // frames, or a fast stretch would hold back the catch-up of a slow one after it.
  stepsTime_ = std::min(stepsTime_ + steps * stepLength_, newTime);
  return steps;
}

}  // namespace platform
