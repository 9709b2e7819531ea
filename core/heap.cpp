/*
 * Serves the program's memory from one private heap under a single process-wide lock. HeapStartup
 * opens the heap and carves two pools from it, one of 16-byte blocks and one of 64-byte blocks.
 * MemAlloc tries the pools for small requests and falls back to the heap. MemFree decides where a
 * block goes back by which pool's address range holds it. HeapStartup must succeed before any
 * allocation; until then, and after HeapShutdown, allocations return nullptr.
 */
#include "core/heap.h"

#include <cstdint>
#include <cstring>
#include <mutex>

#include "platform/fault_release.h"
#include "platform/heap.h"

namespace {

// A pool of equal blocks carved from the heap, with one bit a block in its
// free map (set = in use).
struct Pool {
  size_t blockSize = 0;
  int blockCount = 0;
  unsigned char* arena = nullptr;
  unsigned char* map = nullptr;
  int cursor = -1;
  int lastFreed = -1;
  bool full = false;
  int inUse = 0;

  // Block i's bit sits in byte i / 8 at bit i % 8: block 10 is bit 2 of byte 1.
  bool Used(int i) const { return map[i >> 3] & (1u << (i & 7)); }
  void Mark(int i, bool used) {
    if (used)
      map[i >> 3] = static_cast<unsigned char>(map[i >> 3] | (1u << (i & 7)));
    else
      map[i >> 3] = static_cast<unsigned char>(map[i >> 3] & ~(1u << (i & 7)));
  }
  bool Owns(const void* p) const {
    auto a = reinterpret_cast<uintptr_t>(p), base = reinterpret_cast<uintptr_t>(arena);
    return arena && a >= base && a < base + blockSize * static_cast<size_t>(blockCount);
  }

  // Search order: the block freed last, then the one after the last handed out, then from the
  // start up to the cursor; -1 only when every block is in use.
  int FindFree() const {
    if (lastFreed >= 0 && !Used(lastFreed)) return lastFreed;
    if (cursor + 1 < blockCount && !Used(cursor + 1)) return cursor + 1;
    for (int i = 0; i <= cursor; ++i)
      if (!Used(i)) return i;
    // The blocks beyond the cursor are searched last, so a pool whose cursor
    // went back to a low freed block is never taken for full while it has room.
    for (int i = cursor + 2; i < blockCount; ++i)
      if (!Used(i)) return i;
    return -1;
  }

  void* Take() {
    // After one failed search, requests fail at once until a Give clears the flag, so a full pool
    // is not rescanned bit by bit.
    if (full) return nullptr;
    int i = FindFree();
    if (i < 0) {
      full = true;
      return nullptr;
    }
    Mark(i, true);
    // Keeps lastFreed naming only a block that is still free.
    if (i == lastFreed) lastFreed = -1;
    cursor = i;
    ++inUse;
    return arena + static_cast<size_t>(i) * blockSize;
  }

  void Give(void* p) {
    // The index comes from the byte offset: offset 48 in the 16-byte pool is block 3.
    int i = static_cast<int>((static_cast<unsigned char*>(p) - arena) / static_cast<ptrdiff_t>(blockSize));
    if (!Used(i)) return;  // freeing a free block twice changes nothing
    Mark(i, false);
    lastFreed = i;
    full = false;
    --inUse;
  }

  PoolState State() const { return PoolState{cursor, lastFreed, full, inUse}; }
};

std::mutex g_heapLock;
platform::PrivateHeap* g_heap = nullptr;
Pool g_small, g_medium;

constexpr size_t kPoolArena = 0x20000;

bool CarvePool(Pool& pool, size_t blockSize) {
  pool = Pool{};
  pool.blockSize = blockSize;
  // 0x20000 / 16 gives 8192 blocks and a 1024-byte map; 0x20000 / 64 gives 2048 blocks and a
  // 256-byte map.
  pool.blockCount = static_cast<int>(kPoolArena / blockSize);
  pool.arena = static_cast<unsigned char*>(platform::HeapTake(g_heap, kPoolArena));
  pool.map = static_cast<unsigned char*>(platform::HeapTake(g_heap, static_cast<size_t>(pool.blockCount) / 8));
  if (!pool.arena || !pool.map) return false;
  std::memset(pool.map, 0, static_cast<size_t>(pool.blockCount) / 8);
  return true;
}

void* AllocLocked(size_t size) {
  if (!g_heap) return nullptr;
  void* block = nullptr;
  // A request of 16 bytes or less moves on to the medium pool when the small one is full, and any
  // request the pools cannot serve goes to the heap itself.
  if (size <= 16) block = g_small.Take();
  if (!block && size <= 64) block = g_medium.Take();
  if (!block) block = platform::HeapTake(g_heap, size);
  return block;
}

}  // namespace

bool HeapStartup() {
  platform::ReleasedOnFault<std::mutex> lock(g_heapLock);
  if (g_heap) return true;
  g_heap = platform::HeapOpen(kHeapInitialSize, kHeapMaximumSize);
  if (!g_heap) return false;
  // When either pool cannot be carved, the heap is closed again, so g_heap is non-null only with
  // both pools ready.
  if (!CarvePool(g_small, 16) || !CarvePool(g_medium, 64)) {
    platform::HeapClose(g_heap);
    g_heap = nullptr;
    return false;
  }
  return true;
}

void HeapShutdown() {
  platform::ReleasedOnFault<std::mutex> lock(g_heapLock);
  platform::HeapClose(g_heap);
  g_heap = nullptr;
  // Empty pools have no arena, so Owns is false for every address after shutdown.
  g_small = Pool{};
  g_medium = Pool{};
}

void* MemAlloc(size_t size) {
  platform::ReleasedOnFault<std::mutex> lock(g_heapLock);
  return AllocLocked(size);
}

void* MemCalloc(size_t count, size_t size) {
  // Checked before locking: count 2 with size SIZE_MAX / 2 + 1 would wrap, so it yields nullptr.
  if (size && count > SIZE_MAX / size) return nullptr;
  platform::ReleasedOnFault<std::mutex> lock(g_heapLock);
  void* block = AllocLocked(count * size);
  if (block) std::memset(block, 0, count * size);
  return block;
}

void MemFree(void* block) {
  if (!block) return;
  platform::ReleasedOnFault<std::mutex> lock(g_heapLock);
  // A block outside both pools goes back to the heap only while the heap is open.
  if (g_small.Owns(block))
    g_small.Give(block);
  else if (g_medium.Owns(block))
    g_medium.Give(block);
  else if (g_heap)
    platform::HeapGive(g_heap, block);
}

char* MemStrDup(const char* s) {
  if (!s) return nullptr;
  size_t n = std::strlen(s) + 1;
  auto* copy = static_cast<char*>(MemAlloc(n));
  if (copy) std::memcpy(copy, s, n);
  return copy;
}

PoolState SmallPoolState() {
  platform::ReleasedOnFault<std::mutex> lock(g_heapLock);
  return g_small.State();
}

PoolState MediumPoolState() {
  platform::ReleasedOnFault<std::mutex> lock(g_heapLock);
  return g_medium.State();
}
