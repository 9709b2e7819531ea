// There are no windows in the native build: a post without a test sink fails,
// so the sender keeps (and frees) whatever the message carried.
#include "platform/post_native.h"

namespace platform {

bool PostNative(Window, unsigned, uintptr_t, intptr_t) { return false; }

}  // namespace platform
