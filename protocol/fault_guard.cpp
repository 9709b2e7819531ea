// The native build runs handlers unguarded; the Windows build's guard lives
// in win32/fault_guard_win32.cpp.
#ifndef _WIN32
#include "protocol/fault_guard.h"

bool RunGuarded(void (*fn)(void*), void* context) {
  fn(context);
  return true;
}
#endif
