// A library loaded at run time with a small block of thread-local storage, which the dynamic
// linker allocates from the heap for each thread on the thread's first use.

#include <cstddef>
#include <cstdlib>

namespace {

struct TThreadBlock {
  void* Held;
  char Padding[40];
};

thread_local TThreadBlock block;

}  // namespace

extern "C" {

std::size_t ThreadBlockSize() {
  return sizeof(TThreadBlock);
}

void* ThreadBlockStart() {
  return &block;
}

// The new heap block is reachable from the calling thread's copy alone.
void HoldInThreadBlock(std::size_t size) {
  block.Held = std::malloc(size);
}

void FreeHeldInThreadBlock() {
  std::free(block.Held);
  block.Held = nullptr;
}
}
