#pragma once
// Posting application messages to a window from any thread. A window is an
// opaque handle in portable code. A heap block carried by a message belongs to
// the receiver once PostToWindow returns true; when it returns false the
// sender still owns it and must free it.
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

// Tests: every post goes to `sink` instead (its result is PostToWindow's).
// An empty function restores real posting.
using PostSink = std::function<bool(Window, unsigned, uintptr_t, intptr_t)>;
void SetPostSink(PostSink sink);

}  // namespace platform
