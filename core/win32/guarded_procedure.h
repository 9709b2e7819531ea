#pragma once
// Window and dialog procedures that keep std::bad_alloc out of the system's
// code: an exception cannot unwind through the system's frames (the program
// would end), so memory running out while one message is handled ends that
// message instead. Creation fails (WM_NCCREATE FALSE, WM_CREATE -1); any
// other message counts as not handled (0). Register GuardedProcedure<Proc>
// wherever Proc itself would be registered.
#include <windows.h>

#include <new>

// The result of a message whose handling ran out of memory.
inline LRESULT OutOfMemoryResult(UINT message) { return message == WM_CREATE ? -1 : 0; }

template <auto Procedure>
auto CALLBACK GuardedProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
    -> decltype(Procedure(window, message, wParam, lParam)) {
  try {
    return Procedure(window, message, wParam, lParam);
  } catch (const std::bad_alloc&) {
    return OutOfMemoryResult(message);
  }
}
