// The ring of frame slots between the renderer and the writer: frames come out in the order
// they went in, whatever the ring's fill and however often it wraps; the renderer waits while
// every slot is full, and a pop, its own give-up or a failure ends the wait; the writer drains
// the full slots after a close and is woken by a push, a close or a failure.

#include "app/output/frame_queue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <latch>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using app::TFrameQueue;
using app::TFrameSlot;

// Only a lost wake-up takes this long; it turns into a failure instead of a hung test run.
constexpr auto kLostWakeUp = std::chrono::seconds(60);

void Tag(TFrameSlot& slot, int tag) { slot.pixels.assign(1, static_cast<std::uint8_t>(tag)); }
int TagOf(const TFrameSlot& slot) { return slot.pixels.empty() ? -1 : slot.pixels[0]; }

// A slot that is free right away: its give-up must not be asked.
TFrameSlot* FreeNow(TFrameQueue& queue) {
  return queue.Free([] {
    ADD_FAILURE() << "the renderer waited although a slot was free";
    return true;
  });
}

// Throws where no slot comes, so the test ends there instead of waiting for a frame that
// never went in.
void PushTagged(TFrameQueue& queue, int tag) {
  TFrameSlot* slot = FreeNow(queue);
  if (slot == nullptr) throw std::runtime_error("no slot for frame " + std::to_string(tag));
  Tag(*slot, tag);
  queue.Push();
}

// Returns once thread `tid` sleeps in the kernel or `done` is ready. The writer's only sleep is
// the queue's wait, so what the test does next reaches a writer that waits, not one that has
// yet to look. Without /proc the test goes on at once: the outcome is the same, only the
// wake-up is then less surely the path taken.
void UntilAsleep(pid_t tid, const std::future<TFrameSlot*>& done) {
  const std::string stat = "/proc/self/task/" + std::to_string(tid) + "/stat";
  while (done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    std::ifstream in(stat);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t end = text.rfind(')');  // the state follows the parenthesised name
    if (end == std::string::npos || end + 2 >= text.size() || text[end + 2] == 'S') return;
    std::this_thread::yield();
  }
}

// Each capacity through a fixed mix of pushes and pops that visits every fill level and
// wraps the ring many times.
TEST(FrameQueue, SlotsComeOutInTheOrderTheyWerePushedAcrossTheRingsEnd) {
  for (const std::size_t capacity : {1u, 2u, 3u, 5u}) {
    SCOPED_TRACE("capacity " + std::to_string(capacity));
    TFrameQueue queue(capacity);
    std::deque<int> inside;
    std::set<const TFrameSlot*> slots;
    unsigned random = 12345;
    int next = 0;
    std::size_t fullest = 0;
    for (int step = 0; step < 400; ++step) {
      random = random * 1103515245u + 12345u;
      const bool push = inside.empty() || (inside.size() < capacity && (random >> 16) % 2 == 0);
      if (push) {
        TFrameSlot* slot = FreeNow(queue);
        ASSERT_NE(slot, nullptr) << "step " << step;
        slots.insert(slot);
        Tag(*slot, next % 256);
        queue.Push();
        inside.push_back(next++ % 256);
        fullest = std::max(fullest, inside.size());
      } else {
        TFrameSlot* slot = queue.Front();
        ASSERT_NE(slot, nullptr) << "step " << step;
        EXPECT_EQ(TagOf(*slot), inside.front()) << "step " << step;
        inside.pop_front();
        queue.Pop();
      }
    }
    EXPECT_EQ(fullest, capacity) << "the mix never filled the ring";
    EXPECT_GT(next, static_cast<int>(3 * capacity)) << "the ring did not wrap";
    EXPECT_EQ(slots.size(), capacity) << "the frames did not stay in the ring's own slots";
  }
}

TEST(FrameQueue, TheRendererWaitsWhileEverySlotIsFullAndGoesOnOnceOnePops) {
  TFrameQueue queue(2);
  PushTagged(queue, 0);
  PushTagged(queue, 1);

  // Released by the renderer's first give-up question (it waits) or by Free's return (it
  // did not), whichever comes first.
  std::latch waitingOrBack(1);
  std::atomic<bool> released{false};
  auto release = [&] {
    if (!released.exchange(true)) waitingOrBack.count_down();
  };
  std::atomic<bool> back{false};
  std::atomic<bool> abandon{false};
  auto renderer = std::async(std::launch::async, [&] {
    TFrameSlot* slot = queue.Free([&] {
      release();
      return abandon.load();
    });
    back = true;
    release();
    if (slot != nullptr) {
      Tag(*slot, 2);
      queue.Push();
    }
    return slot;
  });
  waitingOrBack.wait();
  EXPECT_FALSE(back) << "a slot was handed out while every slot was full";

  TFrameSlot* oldest = queue.Front();
  ASSERT_NE(oldest, nullptr);
  EXPECT_EQ(TagOf(*oldest), 0);
  queue.Pop();
  if (renderer.wait_for(kLostWakeUp) != std::future_status::ready) {
    ADD_FAILURE() << "the renderer went on waiting after a slot was freed";
    abandon = true;
  }
  EXPECT_EQ(renderer.get(), oldest) << "the renderer did not get the slot just freed";

  for (const int tag : {1, 2}) {
    TFrameSlot* slot = queue.Front();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(TagOf(*slot), tag);
    queue.Pop();
  }
}

TEST(FrameQueue, GiveUpEndsAWaitOnAFullQueueAndIsAskedOnlyWhileWaiting) {
  TFrameQueue queue(1);
  PushTagged(queue, 7);

  // A "no" keeps it waiting and asking again; the first "yes" ends the wait.
  int asked = 0;
  auto renderer =
      std::async(std::launch::async, [&] { return queue.Free([&] { return ++asked >= 3; }); });
  if (renderer.wait_for(kLostWakeUp) != std::future_status::ready) {
    ADD_FAILURE() << "the renderer did not give up";
    queue.Fail();  // ends the wait all the same, so the test can end
  }
  EXPECT_EQ(renderer.get(), nullptr);
  EXPECT_EQ(asked, 3);

  // Giving up took nothing out.
  TFrameSlot* slot = queue.Front();
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(TagOf(*slot), 7);
  queue.Pop();

  // With a slot free there is no wait to give up.
  EXPECT_NE(queue.Free([] { return true; }), nullptr);
}

TEST(FrameQueue, CloseLetsTheWriterDrainTheFullSlotsAndThenEndsIt) {
  TFrameQueue queue(3);
  PushTagged(queue, 0);  // wrapped once, so the full slots straddle the ring's end
  queue.Front();
  queue.Pop();
  for (const int tag : {1, 2, 3}) PushTagged(queue, tag);
  queue.Close();

  for (const int tag : {1, 2, 3}) {
    TFrameSlot* slot = queue.Front();
    ASSERT_NE(slot, nullptr) << "the close dropped frame " << tag;
    EXPECT_EQ(TagOf(*slot), tag);
    queue.Pop();
  }
  EXPECT_EQ(queue.Front(), nullptr);
  EXPECT_EQ(queue.Front(), nullptr) << "the end does not stay";
}

// A writer waiting for a frame on an empty queue, and what wakes it.
TEST(FrameQueue, AWriterWaitingOnAnEmptyQueueWakesForAPushACloseOrAFailure) {
  struct TCase {
    const char* what;
    std::function<void(TFrameQueue&)> wake;
    int tag;  // the frame the writer gets, -1 for nullptr
  };
  const TCase cases[] = {
      {"push", [](TFrameQueue& q) { PushTagged(q, 5); }, 5},
      {"close", [](TFrameQueue& q) { q.Close(); }, -1},
      {"failure", [](TFrameQueue& q) { q.Fail(); }, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TFrameQueue queue(2);
    PushTagged(queue, 1);  // a drained frame first, so the ring's head has moved
    queue.Front();
    queue.Pop();

    std::atomic<pid_t> tid{0};
    auto writer = std::async(std::launch::async, [&] {
      tid = gettid();
      return queue.Front();
    });
    while (tid == 0) std::this_thread::yield();
    UntilAsleep(tid, writer);
    c.wake(queue);
    if (writer.wait_for(kLostWakeUp) != std::future_status::ready) {
      ADD_FAILURE() << "the writer was not woken";
      // Wakes it all the same, so the test can end: two ways, as either may be the broken one.
      queue.Push();
      queue.Fail();
    }
    TFrameSlot* slot = writer.get();
    if (c.tag < 0) {
      EXPECT_EQ(slot, nullptr);
    } else {
      ASSERT_NE(slot, nullptr);
      EXPECT_EQ(TagOf(*slot), c.tag);
    }
  }
}

TEST(FrameQueue, AFailureEndsTheRenderersWaitWithNothing) {
  TFrameQueue queue(1);
  PushTagged(queue, 0);

  // Released by the renderer's first give-up question (it waits) or by Free's return.
  std::latch waitingOrBack(1);
  std::atomic<bool> released{false};
  auto release = [&] {
    if (!released.exchange(true)) waitingOrBack.count_down();
  };
  std::atomic<bool> abandon{false};
  auto renderer = std::async(std::launch::async, [&] {
    TFrameSlot* slot = queue.Free([&] {
      release();
      return abandon.load();
    });
    release();
    return slot;
  });
  waitingOrBack.wait();
  queue.Fail();
  if (renderer.wait_for(kLostWakeUp) != std::future_status::ready) {
    ADD_FAILURE() << "the renderer went on waiting on a failed queue";
    abandon = true;
  }
  EXPECT_EQ(renderer.get(), nullptr);
}

// Once failed, neither side gets a slot: not the renderer with slots free, nor the writer
// with frames still full.
TEST(FrameQueue, AFailedQueueHandsOutNothing) {
  TFrameQueue queue(3);
  PushTagged(queue, 0);
  queue.Fail();
  EXPECT_EQ(queue.Free([] { return false; }), nullptr);
  EXPECT_EQ(queue.Front(), nullptr);
}

}  // namespace
