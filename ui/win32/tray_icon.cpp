/*
 * Adds and removes the main window's notification-area icon and answers its mouse messages.
 * g_shown records whether the shell accepted the icon, so a second add or a remove with no icon
 * does nothing. The icon's callback is the tray application message, which the main window passes
 * to OnTrayMessage together with the mouse message it carries.
 */
#include "ui/win32/tray_icon.h"

#include <shellapi.h>

#include "ui/app_messages.h"
#include "ui/commands.h"

namespace {

constexpr UINT kIconId = 1;
bool g_shown = false;

NOTIFYICONDATAA IconData(HWND window) {
  NOTIFYICONDATAA data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = kIconId;
  return data;
}

void ShowMainWindow(HWND window) {
  ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(window);
}

}  // namespace

void AddTrayIcon(HWND window) {
  if (g_shown) return;
  NOTIFYICONDATAA data = IconData(window);
  data.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
  data.uCallbackMessage = AppMessageNumber(kAppTrayIcon);
  // A 16×16 copy of the program's icon resource 1.
  data.hIcon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1), IMAGE_ICON, 16, 16, 0));
  lstrcpynA(data.szTip, "Corvelle", sizeof data.szTip);
  // If the shell refuses the icon, g_shown stays false and a later call tries again.
  g_shown = Shell_NotifyIconA(NIM_ADD, &data) != 0;
}

void RemoveTrayIcon(HWND window) {
  if (!g_shown) return;
  NOTIFYICONDATAA data = IconData(window);
  Shell_NotifyIconA(NIM_DELETE, &data);
  g_shown = false;
}

bool TrayIconShown() { return g_shown; }

void OnTrayMessage(HWND window, LPARAM mouseMessage, bool buddiesAvailable) {
  if (mouseMessage == WM_LBUTTONDOWN) {
    // A click hides the window only when it is active, visible and not minimized; in every other
    // case the window is restored and brought forward.
    if (GetActiveWindow() == window && IsWindowVisible(window) && !IsIconic(window))
      ShowWindow(window, SW_HIDE);
    else
      ShowMainWindow(window);
    return;
  }
  if (mouseMessage != WM_RBUTTONUP) return;
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING | (buddiesAvailable ? 0 : MF_GRAYED), kCmdTrayBuddies, "&Buds");
  AppendMenuA(menu, MF_STRING, kCmdTrayShow, "&Show");
  AppendMenuA(menu, MF_STRING, kCmdTrayHide, "&Hide");
  AppendMenuA(menu, MF_STRING, kCmdTrayClose, "&Close");
  POINT at;
  GetCursorPos(&at);
  SetForegroundWindow(window);  // so the menu closes when the user clicks elsewhere
  // With TPM_RETURNCMD the choice comes back as the result (0 when nothing was picked) instead of
  // as a WM_COMMAND.
  UINT chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr);
  DestroyMenu(menu);
  switch (chosen) {
    // Posted so that the buddies command runs after the menu has been destroyed.
    case kCmdTrayBuddies: PostMessageA(window, WM_COMMAND, kCmdBuddies, 0); break;
    case kCmdTrayShow: ShowMainWindow(window); break;
    case kCmdTrayHide: ShowWindow(window, SW_HIDE); break;
    case kCmdTrayClose: PostMessageA(window, WM_CLOSE, 0, 0); break;
  }
}
