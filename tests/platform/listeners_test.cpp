// Listeners each kept by their own handle: called in the order added, gone with their handle,
// and safe to remove from inside a notice.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/assert.h"
#include "platform/listeners.h"

namespace {

using platform::TListenerHandle;
using platform::TListeners;

TEST(Listeners, AllAreCalledInTheOrderAddedUntilTheirHandleGoes) {
  TListeners listeners;
  std::string heard;
  TListenerHandle first = listeners.Add([&] { heard += 'a'; });
  std::optional<TListenerHandle> second = listeners.Add([&] { heard += 'b'; });
  const TListenerHandle third = listeners.Add([&] { heard += 'c'; });
  listeners.Notify();
  EXPECT_EQ(heard, "abc");
  second.reset();
  listeners.Notify();
  EXPECT_EQ(heard, "abcac");
  first.Reset();
  EXPECT_FALSE(first);
  EXPECT_TRUE(third);
  listeners.Notify();
  EXPECT_EQ(heard, "abcacc");
  EXPECT_FALSE(listeners.Empty());
}

TEST(Listeners, AMovedHandleKeepsItsListener) {
  TListeners listeners;
  int calls = 0;
  TListenerHandle kept;
  {
    TListenerHandle added = listeners.Add([&] { ++calls; });
    kept = std::move(added);
  }
  listeners.Notify();
  EXPECT_EQ(calls, 1);
  // Assigning over a handle removes the listener it held.
  kept = listeners.Add([&] { calls += 10; });
  listeners.Notify();
  EXPECT_EQ(calls, 11);
  kept = TListenerHandle();
  EXPECT_TRUE(listeners.Empty());
}

// A listener may remove itself or another while the list is being walked: one removed
// before its turn is not called, the others are, and the removed ones stay removed.
TEST(Listeners, RemovalDuringANoticeIsSafe) {
  TListeners listeners;
  std::string heard;
  TListenerHandle self;
  TListenerHandle later;
  self = listeners.Add([&] {
    heard += 's';
    self.Reset();
    later.Reset();
  });
  const TListenerHandle after = listeners.Add([&] { heard += 'k'; });
  later = listeners.Add([&] { heard += 'x'; });
  listeners.Notify();
  EXPECT_EQ(heard, "sk");
  listeners.Notify();
  EXPECT_EQ(heard, "skk");
}

TEST(Listeners, OneAddedDuringANoticeIsFirstCalledAtTheNext) {
  TListeners listeners;
  std::string heard;
  TListenerHandle added;
  const TListenerHandle adder = listeners.Add([&] {
    heard += 'a';
    if (!added) added = listeners.Add([&] { heard += 'n'; });
  });
  listeners.Notify();
  EXPECT_EQ(heard, "a");
  listeners.Notify();
  EXPECT_EQ(heard, "aan");
}

TEST(Listeners, AHandleMayOutliveItsList) {
  TListenerHandle handle;
  {
    TListeners listeners;
    handle = listeners.Add([] {});
    EXPECT_TRUE(handle);
  }
  EXPECT_FALSE(handle);
  handle.Reset();  // nothing left to remove from
}

TEST(Listeners, ANoticeFromInsideANoticeIsAnError) {
  TListeners listeners;
  TListenerHandle again = listeners.Add([&] { listeners.Notify(); });
  EXPECT_THROW(listeners.Notify(), platform::AssertionFailure);
  // The failed notice leaves the list usable.
  again.Reset();
  int calls = 0;
  const TListenerHandle counted = listeners.Add([&] { ++calls; });
  listeners.Notify();
  EXPECT_EQ(calls, 1);
}

}  // namespace
