// The native build guards handlers against C++ exceptions only: the
// sanitizers catch faults in tests.
#include "platform/fault_guard.h"

namespace platform {

bool RunGuarded(void (*fn)(void*), void* context) {
  try {
    fn(context);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace platform
