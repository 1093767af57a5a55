#include "show/acts.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The acts cover every tick from 0 on, in order, without gaps.
TEST(FrameStatsTest, TheActsCoverTheShowInOrder) {
  int next = 0;
  for (const show::TAct& act : show::ShowActs()) {
    SCOPED_TRACE(act.name);
    EXPECT_EQ(act.firstTick, next);
    EXPECT_LE(act.firstTick, act.lastTick);
    next = act.lastTick == INT_MAX ? INT_MAX : act.lastTick + 1;
  }
  EXPECT_EQ(next, INT_MAX);
}

}  // namespace
