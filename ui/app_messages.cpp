#include "ui/app_messages.h"

#include <algorithm>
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
  return platform::PostBlock(mainWindow, AppMessageNumber(kAppPrivateText), reinterpret_cast<uintptr_t>(privateWindow),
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

bool CarriesHeapBlock(unsigned message) { return message == AppMessageNumber(kAppPrivateText); }

bool IsRelayoutRequest(uintptr_t wParam) { return static_cast<uint32_t>(wParam) == kAppMarker; }

std::optional<int> WebcamPresence(uintptr_t wParam, intptr_t lParam) {
  if (static_cast<uint32_t>(wParam) != kAppMarker || (lParam != 0 && lParam != 1)) return std::nullopt;
  return static_cast<int>(lParam) + 1;
}

std::optional<std::string> ExternalText(uintptr_t dataId, uintptr_t registeredId, const void* data, size_t size) {
  if (registeredId == 0 || dataId != registeredId) return std::nullopt;
  if (!data || size == 0) return std::string();
  const char* bytes = static_cast<const char*>(data);
  size_t length = std::min(size, kMaxExternalText);
  const void* zero = std::memchr(bytes, 0, length);
  if (zero) length = static_cast<size_t>(static_cast<const char*>(zero) - bytes);
  return std::string(bytes, length);
}

int ZoomAfterWheel(int zoom, int wheelDelta) {
  int step = wheelDelta > 0 ? 1 : wheelDelta < 0 ? -1 : 0;
  return std::clamp(zoom + step, kZoomMin, kZoomMax);
}
