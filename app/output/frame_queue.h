#pragma once
// A fixed ring of frame slots between the render thread and the thread that feeds the
// encoder: the renderer fills free slots and the writer empties full ones, so the one never
// waits on a pipe while the other has work, and memory stays bounded (the renderer waits when
// every slot is full).

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace app {

struct TFrameSlot {
  std::vector<std::uint8_t> pixels;  // bottom row first, as GL reads them
  std::vector<float> music;          // its interleaved stereo
};

class TFrameQueue {
 public:
  explicit TFrameQueue(std::size_t slots) : slots_(slots) {}

  // A slot to fill, waiting while all are full; nullptr once the queue is failed, or when
  // `giveUp` (asked every few milliseconds while waiting) says so.
  template <typename GiveUp>
  TFrameSlot* Free(GiveUp giveUp) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!changed_.wait_for(lock, std::chrono::milliseconds(20),
                              [this] { return failed_ || count_ < slots_.size(); })) {
      if (giveUp()) return nullptr;
    }
    return failed_ ? nullptr : &slots_[(head_ + count_) % slots_.size()];
  }
  // Hands the slot returned by Free() to the writer.
  void Push() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++count_;
    changed_.notify_all();
  }
  // The oldest full slot, waiting for one; nullptr once closed and empty, or failed.
  TFrameSlot* Front() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return failed_ || closed_ || count_ > 0; });
    return failed_ || count_ == 0 ? nullptr : &slots_[head_];
  }
  // Frees the slot returned by Front().
  void Pop() {
    std::lock_guard<std::mutex> lock(mutex_);
    head_ = (head_ + 1) % slots_.size();
    --count_;
    changed_.notify_all();
  }
  // No more frames: the writer ends after the full slots.
  void Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    changed_.notify_all();
  }
  // The writer cannot go on: the renderer stops waiting.
  void Fail() {
    std::lock_guard<std::mutex> lock(mutex_);
    failed_ = true;
    changed_.notify_all();
  }

 private:
  std::vector<TFrameSlot> slots_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  bool closed_ = false;
  bool failed_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
};

}  // namespace app
