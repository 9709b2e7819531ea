#include "session/private_text.h"

#include <cstring>
#include <mutex>
#include <unordered_set>

#include "core/heap.h"

namespace {

// The blocks posted with application messages and not taken yet. A message
// may come from another process with any number in its parameter: only a
// block found here is read or freed.
class BlockRegistry {
 public:
  void* Allocate(size_t size) {
    void* block = MemAlloc(size);
    if (!block) return nullptr;
    std::lock_guard<std::mutex> lock(lock_);
    blocks_.insert(block);
    return block;
  }
  // True when `block` was registered; it is no longer.
  bool Take(void* block) {
    if (!block) return false;
    std::lock_guard<std::mutex> lock(lock_);
    return blocks_.erase(block) != 0;
  }

 private:
  std::mutex lock_;
  std::unordered_set<void*> blocks_;
};

BlockRegistry& Registry() {
  static BlockRegistry* registry = new BlockRegistry();  // outlives every worker at exit
  return *registry;
}

PrivateText ReadPrivateTextBlock(const char* p) {
  PrivateText out;
  for (std::string* part : {&out.sender, &out.text, &out.extra}) {
    *part = p;
    p += part->size() + 1;
  }
  return out;
}

}  // namespace

bool PostPrivateText(platform::Window mainWindow, platform::Window privateWindow, std::string_view sender,
                     std::string_view text, std::string_view extra) {
  const size_t size = sender.size() + text.size() + extra.size() + 4;
  auto* block = static_cast<char*>(Registry().Allocate(size));
  if (!block) return false;
  char* p = block;
  for (std::string_view part : {sender, text, extra}) {
    std::memcpy(p, part.data(), part.size());
    p += part.size();
    *p++ = 0;
  }
  *p = 0;
  return platform::PostBlock(mainWindow, kPrivateTextMessage, reinterpret_cast<uintptr_t>(privateWindow),
                             block, FreeMessageBlock);
}

std::optional<PrivateText> TakePrivateTextBlock(void* block) {
  if (!Registry().Take(block)) return std::nullopt;
  PrivateText text = ReadPrivateTextBlock(static_cast<const char*>(block));
  MemFree(block);
  return text;
}

void FreeMessageBlock(void* block) {
  if (Registry().Take(block)) MemFree(block);
}

