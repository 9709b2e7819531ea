// The main window of the program: a dialog of class "Corvelle:class" with the
// chat display. On close it writes the keys kept at close.
#include "ui/win32/main_window.h"

#include <memory>

#include "core/app_record.h"
#include "core/display.h"
#include "core/settings.h"
#include "core/startup_settings.h"
#include "core/win32/placement_win32.h"
#include "platform/ask.h"
#include "ui/win32/chat_display.h"
#include "ui/win32/display_startup.h"
#include "ui/win32/transcript_viewer.h"
#include "ui/win32/resource.h"
#include "ui/win32/splash.h"

namespace {

struct MainWindowState {
  HWND display = nullptr;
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
  std::string welcome = ReadStartupSettings();
  StartDisplays();
  g_main.display = CreateDisplay(window, IDC_MAIN_DISPLAY, WS_EX_CLIENTEDGE, static_cast<COLORREF>(-1));
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_CORVELLE));
  SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  ChatPrint(window, LineStyle::Text, welcome + "\r\n");
  ShowWindow(window, PlaceWindow(window, showState));
  LayOut(window);
  if (g_main.display) {
    SetFocus(g_main.display);
    ScrollDisplayToEnd(g_main.display);
  }
  DismissSplash();
  return FALSE;  // the focus is set; the dialog must not select the whole display
}

void OnClose(HWND window) {
  WriteIniInt("Options", "Zoom", App().options.Zoom);
  SavePlacement(window, "Main");
  DestroyWindow(window);
}

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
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
      g_main.display = nullptr;
      App().mainWindow = nullptr;
      platform::SetAskOwner(nullptr);
      PostQuitMessage(0);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

bool RunMainWindow(int showState, const std::string& transcript) {
  HWND window = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MAIN), nullptr, MainDialogProc,
                                   showState);
  if (!window) return false;
  if (!transcript.empty()) {  // the program opens as a transcript viewer
    ShowWindow(window, SW_HIDE);
    OpenTranscriptViewer(0, transcript);
  }
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (!IsDialogMessageA(window, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return true;
}
