#pragma once
// A private heap with a hard maximum size. Not serialised: the caller locks.
#include <cstddef>

namespace platform {

struct PrivateHeap;

// Creates a heap that starts at `initialSize` bytes and never grows beyond
// `maximumSize`; nullptr on failure.
PrivateHeap* HeapOpen(size_t initialSize, size_t maximumSize);
void HeapClose(PrivateHeap* heap);
// nullptr when the heap cannot serve the request.
void* HeapTake(PrivateHeap* heap, size_t size);
void HeapGive(PrivateHeap* heap, void* block);

}  // namespace platform
