/*
 * Private heaps behind an opaque pointer; every call passes HEAP_NO_SERIALIZE, so each heap must
 * be used by one thread at a time.
 */
#include <windows.h>

#include "platform/heap.h"

namespace platform {

PrivateHeap* HeapOpen(size_t initialSize, size_t maximumSize) {
  return reinterpret_cast<PrivateHeap*>(HeapCreate(HEAP_NO_SERIALIZE, initialSize, maximumSize));
}

void HeapClose(PrivateHeap* heap) {
  if (heap) HeapDestroy(reinterpret_cast<HANDLE>(heap));
}

void* HeapTake(PrivateHeap* heap, size_t size) {
  // A zero-size request asks for 1 byte, so success still yields a distinct non-null block.
  return HeapAlloc(reinterpret_cast<HANDLE>(heap), HEAP_NO_SERIALIZE, size ? size : 1);
}

void HeapGive(PrivateHeap* heap, void* block) {
  if (block) HeapFree(reinterpret_cast<HANDLE>(heap), HEAP_NO_SERIALIZE, block);
}

}  // namespace platform
