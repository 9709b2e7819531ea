/*
 * Posts a message to a native window without waiting for it; a null window fails without any
 * system call.
 */
#include <windows.h>

#include "platform/post_native.h"

namespace platform {

bool PostNative(Window window, unsigned message, uintptr_t wParam, intptr_t lParam) {
  return window && PostMessageA(static_cast<HWND>(window), message, wParam, lParam) != 0;
}

}  // namespace platform
