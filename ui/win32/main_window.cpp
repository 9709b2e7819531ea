// The main window of the program: a dialog of class "Corvelle:class" with the
// chat display. On close it writes the keys kept at close.
#include "ui/win32/main_window.h"

#include <memory>

#include "core/app_record.h"
#include "core/display.h"
#include "core/settings.h"
#include "core/startup_settings.h"
#include "core/win32/placement_win32.h"
#include "net/connection_slots.h"
#include "platform/ask.h"
#include "protocol/login_window.h"
#include "ui/win32/control_display.h"
#include "ui/win32/display_library_win32.h"
#include "ui/win32/login_panels.h"
#include "ui/win32/resource.h"
#include "ui/win32/splash.h"

namespace {

struct MainWindowState {
  HWND display = nullptr;
  std::unique_ptr<ControlDisplay> view;
};
MainWindowState g_main;

void LayOut(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  if (g_main.display) MoveWindow(g_main.display, 0, 0, r.right, r.bottom, TRUE);
}

// The stored placement, or the first-start default (maximised).
int PlaceWindow(HWND window, int showState) {
  if (ReadIniString("Placement", "Main", "", 128).empty()) {
    WriteIniString("Placement", "Main", "0,0,652,400,3");
    return SW_SHOWMAXIMIZED;
  }
  int stored = RestorePlacement(window, "Main", -1);
  return showState == SW_SHOWNORMAL || showState == SW_SHOWDEFAULT ? stored : showState;
}

BOOL OnInit(HWND window, int showState) {
  App().mainWindow = window;
  platform::SetAskOwner(window);
  AttachConnectionSlots(window);
  std::string welcome = ReadStartupSettings();
  DisplayKind kind = CurrentDisplayKind();
  g_main.display = CreateDisplayControl(window, IDC_MAIN_DISPLAY, kind, App().options.ShowVBar != 0);
  if (g_main.display) {
    g_main.view = std::make_unique<ControlDisplay>(g_main.display, kind);
    AttachDisplay(window, g_main.view.get());
  }
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_CORVELLE));
  SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  ChatPrint(window, LineStyle::Text, welcome + "\r\n");
  ShowWindow(window, PlaceWindow(window, showState));
  LayOut(window);
  if (g_main.view) {
    SetFocus(g_main.display);
    g_main.view->ScrollToEnd();
  }
  DismissSplash();
  RunStartupLogin(window, GetKeyState(VK_CONTROL) < 0);
  return FALSE;  // the focus is set; the dialog must not select the whole display
}

void OnClose(HWND window) {
  App().closing = true;
  CloseWindowConnection(window);
  WriteIniInt("Options", "Zoom", App().options.Zoom);
  SavePlacement(window, "Main");
  DestroyWindow(window);
}

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (HandleLoginMessage(window, message, wParam, lParam)) return TRUE;
  switch (message) {
    case WM_INITDIALOG:
      return OnInit(window, static_cast<int>(lParam));
    case WM_SIZE:
      LayOut(window);
      return TRUE;
    case WM_CLOSE:
      OnClose(window);
      return TRUE;
    case WM_DESTROY:
      AttachDisplay(window, nullptr);
      DetachConnectionSlots(window);
      g_main.view.reset();
      g_main.display = nullptr;
      App().mainWindow = nullptr;
      platform::SetAskOwner(nullptr);
      PostQuitMessage(0);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

bool RunMainWindow(int showState, const std::string& /*transcript*/) {
  HWND window = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MAIN), nullptr, MainDialogProc,
                                   showState);
  if (!window) return false;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (!IsDialogMessageA(window, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return true;
}
