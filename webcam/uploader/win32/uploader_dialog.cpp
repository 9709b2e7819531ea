/*
 * Runs Beamor. It parses the command line and shows the warning unless the settings file says not
 * to. It then creates the modeless uploader dialog and runs its messages until the dialog is
 * destroyed. Uploader holds the state the dialog procedure reaches through DWLP_USER.
 * WM_INITDIALOG stores that state and posts kStartBroadcast, the control's events come back
 * through OnEvent, and WM_DESTROY reports the end and posts the quit message. The quit message
 * stops the loop in RunUploader, which then releases the control and COM.
 */
#include "webcam/uploader/win32/uploader_dialog.h"

#include <string>

#include "platform/ini.h"
#include "webcam/common/win32/hosted_control.h"
#include "webcam/common/win32/program_window.h"
#include "webcam/uploader/uploader_rules.h"
#include "webcam/uploader/uploader_session.h"
#include "webcam/uploader/win32/uploader_ids.h"

namespace {

// Posted by the dialog's creation: take the control and start the broadcast.
constexpr UINT kStartBroadcast = WM_APP + 1;

// Tells the chat program's main window that the broadcast started or ended,
// when the window named on the command line still is one of its class.
void Report(uint32_t mainWindow, bool started) {
  // The number from y is widened back into a handle; zero, a window that no longer exists or a
  // failed class read all stop the report.
  HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(mainWindow));
  char className[64] = "";
  if (!mainWindow || !IsWindow(window) || !GetClassNameA(window, className, sizeof className)) return;
  if (std::string(className) != kChatMainWindowClass) return;
  // wParam carries the marker and lParam is 1 for started or 0 for ended.
  PostMessageA(window, kUploaderReportMessage, kUploaderReportMarker, started ? 1 : 0);
}

struct ButtonSearch {
  const char* text;
  HWND found;
};

// EnumChildWindows visits every descendant, not only direct children; returning FALSE stops at the
// first match.
BOOL CALLBACK MatchButton(HWND child, LPARAM lParam) {
  auto* search = reinterpret_cast<ButtonSearch*>(lParam);
  char cls[16] = "", caption[64] = "";
  GetClassNameA(child, cls, sizeof cls);
  GetWindowTextA(child, caption, sizeof caption);
  // The class name is compared case-insensitively, but the caption must match exactly, including
  // its & accelerator marker.
  if (lstrcmpiA(cls, "Button") != 0 || std::string(caption) != search->text) return TRUE;
  search->found = child;
  return FALSE;
}

// A button of the control, by its text.
HWND FindControlButton(HWND control, const char* text) {
  ButtonSearch search{text, nullptr};
  EnumChildWindows(control, MatchButton, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void SetIdlePriority(bool idle) {
  SetPriorityClass(GetCurrentProcess(), idle ? IDLE_PRIORITY_CLASS : NORMAL_PRIORITY_CLASS);
}

struct Uploader {
  HWND window = nullptr;
  UploaderSession session;
  uint32_t mainWindow = 0;
  HostedControl control;

  std::string Property() const { return UploaderPropertyName(session.u); }

  void Init() {
    // The property marks a running Beamor for this user; any non-null value serves, and OnDestroy
    // removes it.
    SetPropA(window, Property().c_str(), reinterpret_cast<HANDLE>(1));
    AddProgramMenu(window, kUploaderName);
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_BEAMOR));
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    // Posted rather than called, so the control is taken after WM_INITDIALOG has returned and the
    // message loop is running.
    PostMessageA(window, kStartBroadcast, 0, 0);
  }

  // Takes the control, makes the start-up calls and presses the control's
  // "&Broadcast". False when any of it failed.
  bool StartBroadcast() {
    HWND host = GetDlgItem(window, IDC_UPLOADER);
    if (!control.Attach(host)) return false;
    // The result is ignored: a control without events still broadcasts, only with no size or
    // token-expired events.
    control.Subscribe([this](int id, const EventArguments& arguments) { OnEvent(id, arguments); });
    // Stops at the first failing call, so the later start-up calls are never made.
    for (const ControlCall& call : UploaderStartupCalls(session))
      if (FAILED(control.Call(call))) return false;
    HWND broadcast = FindControlButton(host, kBroadcastButton);
    if (!broadcast) return false;
    // A disabled Broadcast button still counts as success, but it is not pressed and nothing is
    // reported.
    if (IsWindowEnabled(broadcast)) {
      SendMessageA(broadcast, BM_CLICK, 0, 0);
      SetFocus(broadcast);
      Report(mainWindow, true);
    }
    if (HWND options = FindControlButton(host, kOptionsButton))
      SetWindowLongA(options, GWL_STYLE, GetWindowLongA(options, GWL_STYLE) & ~WS_TABSTOP);
    return true;
  }

  void OnStart() {
    const bool started = StartBroadcast();
    // The priority drops to idle whatever the outcome, even before the failure box is shown.
    SetIdlePriority(true);
    if (started) return;
    MessageBoxA(window, UploaderMissingComponentsText().c_str(), kUploaderControlMissingTitle, MB_OK | MB_ICONERROR);
    // Destroying the dialog runs OnDestroy, which posts the quit message that ends the loop.
    DestroyWindow(window);
  }

  void OnEvent(int id, const EventArguments& a) {
    if (id == kUploaderEventTokenExpired) {
      MessageBoxA(window, kTokenExpiredText, kUploaderName, MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
    } else if (id == kUploaderEventSize && a.size() >= 2 && a[0] && a[1]) {
      // The rectangles are read fresh each time, so each layout builds on the dialog as it stands.
      const UploaderControls now{ControlRect(window, IDC_PRIORITY), ControlRect(window, IDC_OPTIONS),
                                 ControlRect(window, IDC_UPLOADER)};
      const UploaderLayout layout = UploaderLayoutForPicture(now, *a[0], *a[1]);
      MoveControl(window, IDC_OPTIONS, layout.controls.options);
      MoveControl(window, IDC_UPLOADER, layout.controls.control);
      SizeClientArea(window, layout.clientWidth, layout.clientHeight);
    }
  }

  void OnDestroy() {
    // Order: the property goes, the control is released, the chat window hears the end, then the
    // loop is told to quit.
    RemovePropA(window, Property().c_str());
    control.Release();
    Report(mainWindow, false);
    PostQuitMessage(0);
  }
};

INT_PTR CALLBACK UploaderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG stores the pointer; messages before that fall through to FALSE, and
  // WM_DESTROY checks for null.
  auto* uploader = reinterpret_cast<Uploader*>(GetWindowLongPtrA(window, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      uploader = reinterpret_cast<Uploader*>(lParam);
      SetWindowLongPtrA(window, DWLP_USER, lParam);
      uploader->window = window;
      uploader->Init();
      return TRUE;
    case kStartBroadcast:
      uploader->OnStart();
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_PRIORITY:
          // A checked box gives normal priority, an unchecked one idle priority.
          SetIdlePriority(IsDlgButtonChecked(window, IDC_PRIORITY) != BST_CHECKED);
          return TRUE;
        case IDC_OPTIONS:
          // The result is ignored; without a control the call only returns E_POINTER.
          uploader->control.Call(UploaderOptionsCall());
          return TRUE;
        case IDCANCEL:
          // A modeless dialog is destroyed instead of ended with EndDialog.
          DestroyWindow(window);
          return TRUE;
      }
      return FALSE;
    case WM_SYSCOMMAND:
      if (!OnProgramMenu(window, wParam, kUploaderName)) return FALSE;
      // DWLP_MSGRESULT 0 tells the system the command was handled; other entries return FALSE and
      // keep their default handling.
      SetWindowLongPtrA(window, DWLP_MSGRESULT, 0);
      return TRUE;
    case WM_DESTROY:
      if (uploader) uploader->OnDestroy();
      return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK WarningProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemTextA(window, IDC_WARNING_TEXT, kUploaderWarningText);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        const bool dontShowAgain = IsDlgButtonChecked(window, IDC_DONT_SHOW) == BST_CHECKED;
        const std::string path = UploaderSettingsPath();
        // A failed write only warns; the dialog still ends with IDOK, so Beamor goes on.
        if (!platform::IniWrite(kUploaderSection, kRemindKey, RemindValue(dontShowAgain), path.c_str()))
          MessageBoxA(window, RemindNotSavedText(path).c_str(), kUploaderName, MB_OK | MB_ICONWARNING);
        EndDialog(window, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(window, IDCANCEL);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

// The warning, unless the user asked not to see it again. False: the user
// chose to quit.
bool WarningAccepted(HINSTANCE instance) {
  char remind[32] = "";
  // "0" stands in when the file or key is missing, so the warning is shown.
  platform::IniRead(kUploaderSection, kRemindKey, "0", remind, sizeof remind, UploaderSettingsPath().c_str());
  if (!UploaderWarningDue(remind)) return true;
  // Only Continue gives IDOK; Cancel or a failed dialog (-1) both count as quitting.
  return DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_WARNING), nullptr, WarningProc, 0) == IDOK;
}

}  // namespace

int RunUploader(HINSTANCE instance, const char* commandLine) {
  Uploader uploader;
  uploader.session = ParseUploaderCommandLine(commandLine ? commandLine : "");
  // Without a user name Beamor ends before the warning and before any window.
  if (uploader.session.u.empty() || !WarningAccepted(instance)) return 0;
  uploader.mainWindow = UploaderReportWindow(uploader.session.y);
  // The result is kept so that CoUninitialize runs only after a successful CoInitialize, S_FALSE
  // included.
  const HRESULT com = CoInitialize(nullptr);
  // The result is ignored; without ATL the dialog's host class is missing, so creation fails and
  // the box below is shown.
  InitControlHost();
  HWND window = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_UPLOADER), nullptr, UploaderProc,
                                   reinterpret_cast<LPARAM>(&uploader));
  if (!window) {
    SetIdlePriority(true);
    MessageBoxA(nullptr, UploaderMissingComponentsText().c_str(), kUploaderDialogFailedTitle, MB_OK | MB_ICONERROR);
  } else {
    RunDialogMessages(window);
  }
  // Harmless after OnDestroy: Release nulls its pointers, so a second call does nothing.
  uploader.control.Release();
  if (SUCCEEDED(com)) CoUninitialize();
  return 0;
}
