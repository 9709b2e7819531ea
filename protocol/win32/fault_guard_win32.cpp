// The handler guard: a vectored exception handler that, for a fault on a
// thread whose guard point is armed, disarms it and jumps back to the point
// taken before the handler was called.
#include <windows.h>

#include <csetjmp>
#include <mutex>

#include "protocol/fault_guard.h"

namespace {
thread_local std::jmp_buf* t_guardPoint = nullptr;

LONG CALLBACK OnFault(EXCEPTION_POINTERS* info) {
  DWORD code = info->ExceptionRecord->ExceptionCode;
  if (code != EXCEPTION_ACCESS_VIOLATION && code != EXCEPTION_INT_DIVIDE_BY_ZERO) return EXCEPTION_CONTINUE_SEARCH;
  std::jmp_buf* point = t_guardPoint;
  if (!point) return EXCEPTION_CONTINUE_SEARCH;
  t_guardPoint = nullptr;
  std::longjmp(*point, 1);
}

void InstallHandler() {
  static std::once_flag once;
  std::call_once(once, [] { AddVectoredExceptionHandler(1, OnFault); });
}
}  // namespace

bool RunGuarded(void (*fn)(void*), void* context) {
  InstallHandler();
  std::jmp_buf point;
  std::jmp_buf* outer = t_guardPoint;
  if (setjmp(point) != 0) {
    t_guardPoint = outer;
    return false;
  }
  t_guardPoint = &point;
  fn(context);
  t_guardPoint = outer;
  return true;
}
