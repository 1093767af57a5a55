#pragma once
// A notice that several parts of the program each want to hear of, in the order they asked:
// each adds a listener and keeps the handle it gets back, and the listener goes when the
// handle does. Handles and the list may end in either order.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class TListeners;

// Removes its listener when it is destroyed or reset; move-only.
class TListenerHandle {
 public:
  TListenerHandle() = default;
  ~TListenerHandle() { Reset(); }
  TListenerHandle(TListenerHandle&& other) noexcept;
  TListenerHandle& operator=(TListenerHandle&& other) noexcept;
  TListenerHandle(const TListenerHandle&) = delete;
  TListenerHandle& operator=(const TListenerHandle&) = delete;

  // Removes the listener now (nothing when it has gone already).
  void Reset();
  explicit operator bool() const { return id_ != 0 && !entries_.expired(); }

 private:
  friend class TListeners;
  struct TEntries;
  TListenerHandle(std::weak_ptr<TEntries> entries, std::uint64_t id)
      : entries_(std::move(entries)), id_(id) {}

  std::weak_ptr<TEntries> entries_;
  std::uint64_t id_ = 0;
};

class TListeners {
 public:
  TListeners();
  TListeners(const TListeners&) = delete;
  TListeners& operator=(const TListeners&) = delete;

  [[nodiscard]] TListenerHandle Add(std::function<void()> listener);
  // Calls every listener in the order added. One removed by a listener before its turn is
  // not called; one added by a listener is first called at the next notice.
  void Notify();
  bool Empty() const;

 private:
  std::shared_ptr<TListenerHandle::TEntries> entries_;
};

}  // namespace platform
