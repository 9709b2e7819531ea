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

// Tests: every post goes to `sink` instead (its result is PostToWindow's).
// An empty function restores real posting.
using PostSink = std::function<bool(Window, unsigned, uintptr_t, intptr_t)>;
void SetPostSink(PostSink sink);

}  // namespace platform
