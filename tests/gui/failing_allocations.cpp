#include "tests/gui/failing_allocations.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <new>

// Replaces the program's global allocation functions in this test program
// only. The countdown is per thread, so workers are never made to fail. A
// freed block is filled with 0xDD first, so that code still using it reads
// garbage instead of the values it left there.
namespace {
thread_local int g_countdown = 0;
thread_local long g_made = 0;

void* Allocate(std::size_t size) {
  ++g_made;
  if (g_countdown > 0 && --g_countdown == 0) throw std::bad_alloc();
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}

void Release(void* block) noexcept {
  if (!block) return;
  std::memset(block, 0xDD, _msize(block));
  std::free(block);
}
}  // namespace

void FailAllocationAfter(int count) { g_countdown = count; }
long AllocationsMade() { return g_made; }
void StopFailingAllocations() { g_countdown = 0; }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
