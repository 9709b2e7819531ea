#include "ui/win32/manager_window.h"

#include "core/shared_settings.h"
#include "ui/app_messages.h"
#include "ui/commands.h"
#include "ui/manager_count.h"

namespace {

constexpr int kOffScreen = 32512;
constexpr int kSize = 64;

// The count of open secondary windows behind the caption and the visibility; CreateManagerWindow
// resets it each time the window is made.
ManagerCount g_count;

// Strips the system menu down to one Restore item, so the only system command it offers is the one
// forwarded to the last secondary window.
void KeepOnlyRestore(HWND window) {
  HMENU menu = GetSystemMenu(window, FALSE);
  if (!menu) return;
  while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
  AppendMenuA(menu, MF_STRING, SC_RESTORE, "&Restore");
}

void ActivateLast(HWND window) {
  // Slot 0 may name a window that has since been destroyed, hence the IsWindow check before
  // activating it.
  HWND last = reinterpret_cast<HWND>(GetWindowLongPtrA(window, 0));
  if (last && IsWindow(last)) SetForegroundWindow(last);
}

}  // namespace

LRESULT CALLBACK ManagerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      KeepOnlyRestore(window);
      return 0;
    // Every move or resize is rewritten to the same 64-pixel square at the off-screen position
    // without activation, so the window never comes into view.
    case WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      pos->x = kOffScreen;
      pos->y = kOffScreen;
      pos->cx = kSize;
      pos->cy = kSize;
      pos->flags |= SWP_NOACTIVATE;
      return 0;
    }
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      limits->ptMinTrackSize = {kSize, kSize};
      return 0;
    }
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_ACTIVATE:
      // Activation through the task bar goes to the secondary window it stands for.
      if (LOWORD(wParam) != WA_INACTIVE) ActivateLast(window);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are the system's own, so they are masked off before
      // comparing.
      if ((wParam & 0xFFF0) == SC_RESTORE || (wParam & 0xFFF0) == SC_CLOSE) {
        ActivateLast(window);
        return 0;
      }
      break;
    case WM_CLOSE:
      return 0;  // closed only with the main window
    default:
      if (message == AppMessageNumber(kAppManagerCount)) {
        int delta = static_cast<int>(wParam);
        g_count.Add(delta);
        SetWindowTextA(window, g_count.Caption(ChatName()).c_str());
        ShowWindow(window, g_count.Visible() ? SW_SHOWNOACTIVATE : SW_HIDE);
        if (ManagerCount::ActivatesLast(delta)) ActivateLast(window);
        return 0;
      }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateManagerWindow() {
  g_count = ManagerCount();
  // Not owned: an owned window would not get a task-bar button of its own.
  return CreateWindowExA(WS_EX_APPWINDOW, kManagerClass, "Corvelle", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                         kOffScreen, kOffScreen, kSize, kSize, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

void SetLastSecondaryWindow(HWND manager, HWND secondary) {
  if (manager) SetWindowLongPtrA(manager, 0, reinterpret_cast<LONG_PTR>(secondary));
}
