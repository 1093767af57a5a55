// A frame not yet drawn at its slot is held, shown once its drawing ends or before the next
// frame, and never twice or out of order.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/presentation/held_frame.h"

namespace {

// Done once the test says so.
class TestFence : public platform::TDrawingFence {
 public:
  explicit TestFence(const bool& done) : done_(done) {}
  bool Done() override { return done_; }

 private:
  const bool& done_;
};

struct Frames {
  std::vector<int> shown;  // the frames shown, in order
  int next = 0;            // the frame offered next
  platform::THeldFrame held{[this] { shown.push_back(current); }};
  int current = -1;  // the frame a show would show

  // Offers the next frame, whose drawing has ended when `done` says so.
  void Offer(const bool& done) {
    // The viewer shows a held frame before it draws the next one over it.
    held.Release();
    current = next++;
    held.Offer(std::make_unique<TestFence>(done));
  }
};

TEST(HeldFrame, AFrameDoneByItsSlotIsShownAtOnce) {
  Frames frames;
  const bool done = true;
  frames.Offer(done);
  EXPECT_EQ(frames.shown, std::vector<int>{0});
  EXPECT_FALSE(frames.held.Holding());
  frames.held.Poll();
  frames.held.Release();
  EXPECT_EQ(frames.shown, std::vector<int>{0});
}

TEST(HeldFrame, AFrameStillDrawnIsShownWhenItsDrawingEnds) {
  Frames frames;
  bool done = false;
  frames.Offer(done);
  EXPECT_TRUE(frames.shown.empty());
  EXPECT_TRUE(frames.held.Holding());
  frames.held.Poll();
  EXPECT_TRUE(frames.shown.empty());
  done = true;
  frames.held.Poll();
  EXPECT_EQ(frames.shown, std::vector<int>{0});
  EXPECT_FALSE(frames.held.Holding());
  frames.held.Poll();
  frames.held.Release();
  EXPECT_EQ(frames.shown, std::vector<int>{0});
}

TEST(HeldFrame, TheNextFrameShowsAHeldOneFirstWhetherDoneOrNot) {
  Frames frames;
  const bool notDone = false;
  const bool done = true;
  frames.Offer(notDone);
  frames.Offer(done);
  EXPECT_EQ(frames.shown, (std::vector<int>{0, 1}));
  frames.Offer(notDone);
  frames.Offer(notDone);
  EXPECT_EQ(frames.shown, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(frames.held.Holding());
  frames.held.Release();
  EXPECT_EQ(frames.shown, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_FALSE(frames.held.Holding());
}

// Without the viewer's release first, an offer still shows the frame held before it, rather
// than losing it.
TEST(HeldFrame, AnOfferShowsTheFrameHeldBeforeIt) {
  int shows = 0;
  platform::THeldFrame held{[&] { ++shows; }};
  const bool notDone = false;
  const bool done = true;
  held.Offer(std::make_unique<TestFence>(notDone));
  EXPECT_EQ(shows, 0);
  held.Offer(std::make_unique<TestFence>(done));
  EXPECT_EQ(shows, 2);
  EXPECT_FALSE(held.Holding());
}

}  // namespace
