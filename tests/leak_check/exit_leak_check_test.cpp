// The leak checker as the tests' environment runs it: it reaches what a run-time loaded
// library's thread-local storage holds, wherever that storage lies, and it still reports a
// block nothing points to.

#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr std::uintptr_t kPageSize = 4096;
// The allocator's header before each block, and the distance from one block of the thread-local
// block's size to the next.
constexpr std::uintptr_t kChunkHeaderSize = 16;
constexpr std::uintptr_t kChunkSpacing = 64;

template <typename TFunction>
TFunction* Symbol(void* module, const char* name) {
  return reinterpret_cast<TFunction*>(dlsym(module, name));
}

// The sanitizer runtime takes a dynamic thread-local block that starts one allocator header
// past a page's start for an old dynamic linker's, and reads a range to scan from the 16 bytes
// before it: the allocator's own header, so the range is wild and the checker crashes. A
// thread's first blocks of a size come one after another, so taking blocks of that size up to
// the last one of a page puts the thread-local block at the start of the next.
TEST(LeakCheck, ReachesWhatARunTimeLibrarysThreadLocalBlockHoldsWhereverItStarts) {
  void* const module = dlopen(THREAD_LOCAL_MODULE, RTLD_NOW);
  ASSERT_NE(module, nullptr) << dlerror();
  auto* const size = Symbol<std::size_t()>(module, "ThreadBlockSize");
  auto* const start = Symbol<void*()>(module, "ThreadBlockStart");
  auto* const hold = Symbol<void(std::size_t)>(module, "HoldInThreadBlock");
  auto* const release = Symbol<void()>(module, "FreeHeldInThreadBlock");
  ASSERT_TRUE(size != nullptr && start != nullptr && hold != nullptr && release != nullptr);

  // Only where the block starts within its page is kept, so no stack slot points to it.
  std::uintptr_t pageOffset = 0;
  int leaks = -1;
  std::thread([&] {
    std::vector<void*> spacers;
    spacers.reserve(256);
    for (std::size_t i = 0; i < spacers.capacity(); ++i) {
      spacers.push_back(std::malloc(size()));
      if (reinterpret_cast<std::uintptr_t>(spacers.back()) % kPageSize ==
          kPageSize - kChunkSpacing + kChunkHeaderSize) {
        break;
      }
    }
    pageOffset = reinterpret_cast<std::uintptr_t>(start()) % kPageSize;
    hold(64);
    leaks = __lsan_do_recoverable_leak_check();
    release();
    for (void* spacer : spacers) std::free(spacer);
  }).join();

  // Elsewhere the check would pass whatever the checker makes of the block.
  ASSERT_EQ(pageOffset, kChunkHeaderSize)
      << "the thread-local block no longer starts one allocator header into a page";
  EXPECT_EQ(leaks, 0) << "a block held by thread-local storage was reported as leaked";
}

TEST(LeakCheck, StillReportsABlockNothingPointsTo) {
  // Only a masked copy of the address survives, made on a thread that has ended, so no
  // register or stack slot the checker scans holds the block's address.
  constexpr std::uintptr_t kMask = 0x5a5a'5a5a'5a5a'5a5aull;
  std::uintptr_t masked = 0;
  std::thread([&masked] {
    masked = reinterpret_cast<std::uintptr_t>(std::malloc(48)) ^ kMask;
  }).join();
  EXPECT_NE(__lsan_do_recoverable_leak_check(), 0) << "the leak check did not report a lost block";
  std::free(reinterpret_cast<void*>(masked ^ kMask));
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}

}  // namespace
