#pragma once
// Frames on the slots of a frame period, read from the clock: where the swap cannot wait for
// the screen's retrace, the per-frame animation keeps its designed speed this way.

#include "platform/clock.h"

namespace platform {

class TFramePacer {
 public:
  explicit TFramePacer(TClock& clock) : clock_(clock) {}

  // The slots start now, one each period; a swap synced to the retrace paces shown frames
  // itself.
  void Start(double period, bool swapSynced);
  // Waits for the next slot, unless a synced swap does it for this frame. A frame that comes
  // late starts the cadence again from now, with no catching up.
  void Pace(bool shown);

 private:
  TClock& clock_;
  double period_ = 1.0 / 60.0;
  double next_ = 0.0;
  bool swapSynced_ = false;
};

}  // namespace platform
