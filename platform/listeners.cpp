#include "platform/listeners.h"

#include <algorithm>
#include <utility>

#include "platform/assert.h"

namespace platform {

struct TListenerHandle::TEntries {
  struct TEntry {
    std::uint64_t id;
    std::function<void()> listener;  // empty once removed during a notice
  };
  std::vector<TEntry> list;
  std::uint64_t lastId = 0;
  bool notifying = false;
};

TListenerHandle::TListenerHandle(TListenerHandle&& other) noexcept
    : entries_(std::move(other.entries_)), id_(std::exchange(other.id_, 0)) {}

TListenerHandle& TListenerHandle::operator=(TListenerHandle&& other) noexcept {
  if (this != &other) {
    Reset();
    entries_ = std::move(other.entries_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void TListenerHandle::Reset() {
  const std::shared_ptr<TEntries> entries = entries_.lock();
  entries_.reset();
  const std::uint64_t id = std::exchange(id_, 0);
  if (!entries || id == 0) return;
  auto& list = entries->list;
  const auto it = std::find_if(list.begin(), list.end(),
                               [id](const TEntries::TEntry& e) { return e.id == id; });
  if (it == list.end()) return;
  // During a notice the list is being walked: the entry is emptied now and dropped after.
  if (entries->notifying) {
    it->listener = nullptr;
  } else {
    list.erase(it);
  }
}

TListeners::TListeners() : entries_(std::make_shared<TListenerHandle::TEntries>()) {}

TListenerHandle TListeners::Add(std::function<void()> listener) {
  INTRO_ASSERT(listener != nullptr, "TListeners::Add: no listener");
  const std::uint64_t id = ++entries_->lastId;
  entries_->list.push_back({id, std::move(listener)});
  return TListenerHandle(entries_, id);
}

void TListeners::Notify() {
  auto& entries = *entries_;
  INTRO_ASSERT(!entries.notifying, "TListeners::Notify: called again from a listener");
  entries.notifying = true;
  struct TEnd {
    TListenerHandle::TEntries& entries;
    ~TEnd() {
      entries.notifying = false;
      std::erase_if(entries.list, [](const auto& e) { return e.listener == nullptr; });
    }
  } end{entries};
  // By index and up to the count at the start: a listener may add to the list.
  const std::size_t count = entries.list.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A copy: the listener may remove itself, which empties the one in the list.
    if (const std::function<void()> listener = entries.list[i].listener) listener();
  }
}

bool TListeners::Empty() const {
  return std::none_of(entries_->list.begin(), entries_->list.end(),
                      [](const auto& e) { return e.listener != nullptr; });
}

}  // namespace platform
