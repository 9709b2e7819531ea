/*
 * Routes each post through the test sink when one is installed, otherwise to the platform's own
 * posting; PostBlock releases the carried block when a post fails.
 */
#include "platform/post.h"

#include "platform/hook.h"
#include "platform/post_native.h"

namespace platform {

namespace {
Hook<bool(Window, unsigned, uintptr_t, intptr_t)> g_sink;
}

void SetPostSink(PostSink sink) { g_sink.Set(std::move(sink)); }

bool PostToWindow(Window window, unsigned message, uintptr_t wParam, intptr_t lParam) {
  // When the sink answers, its answer is returned and native posting is skipped.
  if (auto posted = g_sink.Call(window, message, wParam, lParam)) return *posted;
  return PostNative(window, message, wParam, lParam);
}

bool PostBlock(Window window, unsigned message, uintptr_t wParam, void* block, void (*release)(void*)) {
  if (PostToWindow(window, message, wParam, reinterpret_cast<intptr_t>(block))) return true;
  if (release) release(block);
  return false;
}

}  // namespace platform
