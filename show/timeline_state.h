#pragma once
// The director's shared state: the coarse tick clock kept by the timer handler and the
// deadlines and flags the other handlers read. Every deadline is a tick number: an effect is
// on while Tick is below it; -1 means never set.

namespace show {

struct TTimelineState {
  int TickAccumulator = 0;  // sum of Interval div 10 over all timer events
  int Tick = 0;             // TickAccumulator div 100
  int ChanceRange = 0;      // 320 - Interval; chance rules fire on a draw of 0 below it
  bool DemoMode = true;
  bool RandomMode = false;
  bool MusicStarted = false;
  int SpritePushEnd = -1;
  int BoostEnd = -1;
  int AmokEnd = -1;
  int HulkEnd = -1;
  int ModelEnd = -1;
  int FireEnd = -1;
  int TorusEnd = -1;
  int CaptionEnd = -1;  // last tick of the caption on screen
  bool PresentsDone = false;

  // Caption life cycle.
  float CaptionScale = 0.0f;
  bool CaptionGrown = false;

  // Advances the tick clock by one timer event of `interval` milliseconds.
  void AdvanceClock(int interval) {
    ChanceRange = 320 - interval;
    TickAccumulator += interval / 10;
    Tick = TickAccumulator / 100;
  }
};

// The per-frame animation's own state: the opening colour ramps and how far the opening got.
struct TFrameAnimationState {
  float InnerRamp[3] = {0, 0, 0};
  float OuterRamp[3] = {0, 0, 0};
  bool PhaseOneDone = false;
  bool PhaseTwoDone = false;
  bool PhaseThreeDone = false;
};

}  // namespace show
