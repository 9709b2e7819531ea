#pragma once
// Posting application messages to a window from any thread. A window is an
// opaque handle in portable code. A heap block carried by a message belongs to
// the receiver once PostToWindow returns true; when it returns false the
// sender still owns it and must free it.
#include <atomic>
#include <cstdint>
#include <functional>

namespace platform {

using Window = void*;

// WM_APP: application messages are kAppMessage + n.
constexpr unsigned kAppMessage = 0x8000;

bool PostToWindow(Window window, unsigned message, uintptr_t wParam, intptr_t lParam);

// Posts a message whose second parameter is `block`, a heap block that the
// receiver releases with `release`. When the post fails (no window, a full
// queue) the block is released here, so it is never lost nor freed twice.
// Returns whether the message was posted.
bool PostBlock(Window window, unsigned message, uintptr_t wParam, void* block, void (*release)(void*));

// One message at a time for a receiver that reads a changing state: a
// notifier asks for a message, and none is posted while one it posted still
// waits; the receiver calls Taken() when it handles the message, before it
// reads the state, so a change after that asks anew. Any thread may call both.
class OneWaitingMessage {
 public:
  // Calls `post` (returning whether the message was posted) unless a message
  // still waits; a post that fails leaves none waiting. True when it posted.
  template <typename Post>
  bool Ask(Post&& post) {
    if (waiting_.exchange(true)) return false;
    if (post()) return true;
    waiting_ = false;
    return false;
  }
  bool Post(Window window, unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0) {
    return Ask([&] { return PostToWindow(window, message, wParam, lParam); });
  }
  void Taken() { waiting_ = false; }

 private:
  std::atomic<bool> waiting_{false};
};

// Tests: every post goes to `sink` instead (its result is PostToWindow's).
// An empty function restores real posting.
using PostSink = std::function<bool(Window, unsigned, uintptr_t, intptr_t)>;
void SetPostSink(PostSink sink);

}  // namespace platform
