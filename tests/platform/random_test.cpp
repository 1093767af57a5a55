/*
 * Checks that a seed fixes the sequence of draws, and that whole-number and fractional draws both
 * stay below their upper bounds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/random.h"

namespace {

using platform::TRandom;

TEST(Random, TheSameSeedReplaysTheSameDraws) {
  platform::TRandom a(1234), b(1234), c(1235);
  std::vector<int> da, db, dc;
  for (int i = 0; i < 50; ++i) {
    da.push_back(a.Random(1000));
    db.push_back(b.Random(1000));
    dc.push_back(c.Random(1000));
  }
  EXPECT_EQ(da, db);
  EXPECT_NE(da, dc);
}

TEST(Random, DrawsStayInTheirRangesAndCoverThem) {
  platform::TRandom r(7);
  std::vector<int> seen(6, 0);
  for (int i = 0; i < 6000; ++i) {
    const int k = r.Random(6);
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 6);
    ++seen[static_cast<std::size_t>(k)];
    const double x = r.Random();
    ASSERT_GE(x, 0.0);
    ASSERT_LT(x, 1.0);
  }
  for (int count : seen) EXPECT_GT(count, 800);  // each face about 1000 times
  // A bound of 0 is allowed and gives 0, and a bound of 1 leaves 0 as the only possible draw.
  EXPECT_EQ(r.Random(0), 0);
  EXPECT_EQ(r.Random(1), 0);
}

}  // namespace
