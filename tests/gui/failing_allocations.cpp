#include "tests/gui/failing_allocations.h"

#include <cstdlib>
#include <new>

// Replaces the program's global allocation functions in this test program
// only. The countdown is per thread, so workers are never made to fail.
namespace {
thread_local int g_countdown = 0;
thread_local long g_made = 0;

void* Allocate(std::size_t size) {
  ++g_made;
  if (g_countdown > 0 && --g_countdown == 0) throw std::bad_alloc();
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
}  // namespace

void FailAllocationAfter(int count) { g_countdown = count; }
long AllocationsMade() { return g_made; }
void StopFailingAllocations() { g_countdown = 0; }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
