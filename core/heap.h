#pragma once
// The program's private heap: at most 4 MiB, with two fixed-block pools for
// small requests (16-byte and 64-byte blocks). Blocks handed between threads
// and windows live here. Every call takes one process-wide lock.
#include <cstddef>

// Creates the heap and carves the two pools from it. Returns false when the
// heap cannot be created. Called once at entry, before anything allocates.
bool HeapStartup();
// Destroys the heap with everything still in it.
void HeapShutdown();

// Uninitialised memory, or nullptr when the heap is exhausted (or not started).
void* MemAlloc(size_t size);
// Zeroed memory for count * size bytes, or nullptr (also on overflow).
void* MemCalloc(size_t count, size_t size);
// Accepts nullptr and does nothing.
void MemFree(void* block);
// A heap copy of s; nullptr for a null s or when memory is exhausted.
char* MemStrDup(const char* s);

// The bookkeeping of one pool, for tests and the debug window.
struct PoolState {
  int cursor;      // index of the last block handed out, -1 at start
  int lastFreed;   // index of the last block freed, -1 when none
  bool full;       // no free block was found at the last request
  int blocksInUse;
};
PoolState SmallPoolState();
PoolState MediumPoolState();

constexpr size_t kHeapInitialSize = 0x48000;
constexpr size_t kHeapMaximumSize = 0x400000;
