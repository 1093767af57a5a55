/*
 * Paces frames by moving a deadline on one period at a time, so small wake-up delays do not add
 * up.
 */
#include "platform/presentation/frame_pacer.h"

namespace platform {

void TFramePacer::Start(double period, bool swapSynced) {
  period_ = period;
  swapSynced_ = swapSynced;
  next_ = clock_.Now();
}

void TFramePacer::Pace(bool shown) {
  if (swapSynced_ && shown) return;
  next_ += period_;
  const double now = clock_.Now();
  if (next_ < now) next_ = now;
  clock_.WaitUntil(next_);
}

}  // namespace platform
