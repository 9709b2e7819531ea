#pragma once
// The platform's own message posting behind PostToWindow().
#include "platform/post.h"

namespace platform {

bool PostNative(Window window, unsigned message, uintptr_t wParam, intptr_t lParam);

}  // namespace platform
