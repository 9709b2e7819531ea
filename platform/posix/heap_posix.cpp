// A capped heap over malloc: each block carries a header with its size and the
// links of the heap's block list, so that the total in use is held under the
// maximum like a fixed Windows heap and closing the heap frees every block.
#include <cstdlib>
#include <new>

#include "platform/heap.h"

namespace platform {

namespace {
struct alignas(16) Header {
  size_t size;
  Header* prev;
  Header* next;
};
}  // namespace

struct PrivateHeap {
  size_t maximum;
  size_t inUse;
  Header* blocks;
};

PrivateHeap* HeapOpen(size_t /*initialSize*/, size_t maximumSize) {
  return new (std::nothrow) PrivateHeap{maximumSize, 0, nullptr};
}

void HeapClose(PrivateHeap* heap) {
  if (!heap) return;
  while (heap->blocks) {
    Header* next = heap->blocks->next;
    std::free(heap->blocks);
    heap->blocks = next;
  }
  delete heap;
}

void* HeapTake(PrivateHeap* heap, size_t size) {
  size_t cost = size + sizeof(Header);
  if (size > heap->maximum || heap->inUse + cost > heap->maximum) return nullptr;
  auto* header = static_cast<Header*>(std::malloc(cost));
  if (!header) return nullptr;
  *header = Header{size, nullptr, heap->blocks};
  if (heap->blocks) heap->blocks->prev = header;
  heap->blocks = header;
  heap->inUse += cost;
  return header + 1;
}

void HeapGive(PrivateHeap* heap, void* block) {
  if (!block) return;
  Header* header = static_cast<Header*>(block) - 1;
  if (header->prev)
    header->prev->next = header->next;
  else
    heap->blocks = header->next;
  if (header->next) header->next->prev = header->prev;
  heap->inUse -= header->size + sizeof(Header);
  std::free(header);
}

}  // namespace platform
