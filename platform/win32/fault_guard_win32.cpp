// The handler guard under Windows. A fault is first offered to the frame
// handlers of the faulting code (a system library that probes memory catches
// its own faults); only a fault that none of them took reaches the top-level
// filter installed here, which, on a thread whose guard point is armed,
// disarms it and jumps back to the point taken before the handler was called.
// The guard then releases the locks the handler held.
#include <windows.h>

#include <csetjmp>
#include <mutex>

#include "platform/fault_release.h"
#include "platform/fault_guard.h"

namespace platform {
namespace {
thread_local std::jmp_buf* t_guardPoint = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER g_previousFilter = nullptr;

LONG WINAPI OnUnhandledFault(EXCEPTION_POINTERS* info) {
  DWORD code = info->ExceptionRecord->ExceptionCode;
  std::jmp_buf* point = t_guardPoint;
  if (point && (code == EXCEPTION_ACCESS_VIOLATION || code == EXCEPTION_INT_DIVIDE_BY_ZERO)) {
    t_guardPoint = nullptr;
    std::longjmp(*point, 1);
  }
  return g_previousFilter ? g_previousFilter(info) : EXCEPTION_CONTINUE_SEARCH;
}

void InstallFilter() {
  static std::once_flag once;
  std::call_once(once, [] { g_previousFilter = SetUnhandledExceptionFilter(OnUnhandledFault); });
}

// Runs fn under the guard point; false when a fault jumped back.
bool RunWithGuardPoint(void (*fn)(void*), void* context) {
  std::jmp_buf point;
  std::jmp_buf* outer = t_guardPoint;
  const size_t heldLocks = HeldFaultLocks();
  if (setjmp(point) != 0) {
    t_guardPoint = outer;
    ReleaseFaultLocksTo(heldLocks);
    return false;
  }
  t_guardPoint = &point;
  try {
    fn(context);
  } catch (...) {
    t_guardPoint = outer;
    return false;
  }
  t_guardPoint = outer;
  return true;
}
}  // namespace

bool RunGuarded(void (*fn)(void*), void* context) {
  InstallFilter();
  return RunWithGuardPoint(fn, context);
}

}  // namespace platform
