/*
 * Runs Lumeni's modeless dialog. RunViewer parses the command line, initializes COM and the
 * control host, and creates the dialog, whose procedure keeps a pointer to the Viewer on
 * RunViewer's stack in DWLP_USER. WM_INITDIALOG sets up the controls and posts kAttachControl, so
 * the hosted control is attached only after creation. The control's events then come back through
 * OnEvent, which turns them into status lines, View and check-box states, a new layout or a zoom
 * call. The View check box starts and stops the viewer, and destroying the window releases the
 * control and ends the message loop.
 */
#include "webcam/viewer/win32/viewer_dialog.h"

#include <string>

#include "webcam/common/win32/hosted_control.h"
#include "webcam/common/win32/program_window.h"
#include "webcam/viewer/status_log.h"
#include "webcam/viewer/viewer_events.h"
#include "webcam/viewer/viewer_session.h"
#include "webcam/viewer/viewer_texts.h"
#include "webcam/viewer/win32/viewer_ids.h"

namespace {

// Posted by the dialog's creation: take the control (or tell it is missing).
constexpr UINT kAttachControl = WM_APP + 1;

// Holds all of the dialog's state. RunViewer keeps it alive until after its message loop returns
// and the control has been released.
struct Viewer {
  HWND window = nullptr;
  ViewerSession session;
  StatusLog log;
  HostedControl control;

  // The edit's whole text is rewritten from the log on every new line.
  void Status(std::string_view line, bool passing = false) {
    log.Add(line, passing);
    HWND edit = GetDlgItem(window, IDC_STATUS_LOG);
    SetWindowTextA(edit, log.Text().c_str());
    SendMessageA(edit, EM_SETSEL, 0, 0);  // the caret in the new line, on view
    SendMessageA(edit, EM_SCROLLCARET, 0, 0);
  }

  // While connected the picture shows; otherwise the two check boxes do.
  void ShowPicture(bool show) {
    ShowWindow(GetDlgItem(window, IDC_PICTURE), show ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(window, IDC_ADULT), show ? SW_HIDE : SW_SHOW);
    ShowWindow(GetDlgItem(window, IDC_ANONYMOUS), show ? SW_HIDE : SW_SHOW);
  }

  void Init() {
    AddProgramMenu(window, kViewerName);
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_LUMENI));
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    SendDlgItemMessageA(window, IDC_TARGET, EM_LIMITTEXT, kViewerTargetChars, 0);
    SetDlgItemTextA(window, IDC_TARGET, session.g.c_str());
    CheckDlgButton(window, IDC_ADULT, AdultContentAtStart(session) ? BST_CHECKED : BST_UNCHECKED);
    const bool asUser = CanConnectAsUser(session);
    // Without a token and a user name, "Connect Anonymously" stays checked and disabled, so every
    // connect goes out anonymously.
    CheckDlgButton(window, IDC_ANONYMOUS, asUser ? BST_UNCHECKED : BST_CHECKED);
    EnableWindow(GetDlgItem(window, IDC_ANONYMOUS), asUser);
    ShowPicture(false);
    Status(kViewerReadyLine, true);
    // Attaching is deferred to a posted message so that it runs after WM_INITDIALOG returns, once
    // the dialog exists.
    PostMessageA(window, kAttachControl, 0, 0);
  }

  void AttachControl() {
    if (control.Attach(GetDlgItem(window, IDC_PICTURE))) {
      // The lambda captures this, so events reach this Viewer only while the control is attached.
      // The control is released in WM_DESTROY and again in RunViewer.
      control.Subscribe([this](int id, const EventArguments& arguments) { OnEvent(id, arguments); });
      return;
    }
    MessageBoxA(window, ViewerMissingComponentsText().c_str(), kViewerControlMissingTitle, MB_OK | MB_ICONERROR);
    // Destroying the window leads to WM_DESTROY, which posts the quit message that ends the loop.
    DestroyWindow(window);
  }

  void OnView() {
    // On BN_CLICKED the check state read here is the one after the click, so unchecked means the
    // user released "View".
    if (IsDlgButtonChecked(window, IDC_VIEW) != BST_CHECKED) {
      control.Call(ViewerStopCall());
      return;
    }
    // A buffer of 100 bytes keeps at most 99 characters plus the terminator, which matches the
    // limit for command-line values.
    char target[kViewerValueChars + 1] = "";
    GetDlgItemTextA(window, IDC_TARGET, target, sizeof target);
    // The edited target is saved into the session, so this connect and later ones use it.
    session.g = target;
    const bool adult = IsDlgButtonChecked(window, IDC_ADULT) == BST_CHECKED;
    const bool anonymous = IsDlgButtonChecked(window, IDC_ANONYMOUS) == BST_CHECKED;
    for (const ControlCall& call : ViewerConnectCalls(session, adult, anonymous)) control.Call(call);
  }

  void OnEvent(int id, const EventArguments& a) {
    // An index past the end, or an argument that holds no number, gives an empty optional instead
    // of a read out of range.
    auto number = [&a](size_t i) { return i < a.size() ? a[i] : std::nullopt; };
    switch (id) {
      case kViewerEventState:
        if (number(0)) OnState(static_cast<long>(*number(0)));
        break;
      case kViewerEventError:
        if (number(0))
          if (auto line = ViewerErrorLine(static_cast<long>(*number(0)))) Status(*line);
        break;
      case kViewerEventTime:
        // A missing flag counts as clear and gives the " " separator. A missing time gives only
        // the prefix and the separator.
        Status(ImageTimeLine(number(0).value_or(0) != 0,
                             number(1) ? LocalPictureTime(*number(1)) : std::optional<std::tm>()));
        break;
      case kViewerEventSize:
        if (number(0) && number(1)) FitPicture(*number(0), *number(1));
        break;
      case kViewerEventClick:
        OnPictureClick();
        break;
    }
  }

  void OnState(long code) {
    // The status line is set first. Code 2 presses "View" and shows the picture, while code 6 only
    // shows the picture and leaves "View" as it is.
    const ViewerStateEffect effect = ViewerStateChange(code);
    Status(effect.line);
    if (effect.releaseView) {
      CheckDlgButton(window, IDC_VIEW, BST_UNCHECKED);
      ShowPicture(false);
    }
    if (effect.pressView) CheckDlgButton(window, IDC_VIEW, BST_CHECKED);
    if (effect.showPicture) ShowPicture(true);
  }

  void FitPicture(int64_t width, int64_t height) {
    // The rectangles are listed in the field order of ViewerControls (log, adult, anonymous,
    // picture, target, view), because aggregate initialization assigns them by position.
    const ViewerControls now{ControlRect(window, IDC_STATUS_LOG), ControlRect(window, IDC_ADULT),
                             ControlRect(window, IDC_ANONYMOUS),  ControlRect(window, IDC_PICTURE),
                             ControlRect(window, IDC_TARGET),     ControlRect(window, IDC_VIEW)};
    const ViewerLayout layout = ViewerLayoutForPicture(now, width, height);
    const ViewerControls& c = layout.controls;
    MoveControl(window, IDC_STATUS_LOG, c.log);
    MoveControl(window, IDC_ADULT, c.adult);
    MoveControl(window, IDC_ANONYMOUS, c.anonymous);
    MoveControl(window, IDC_PICTURE, c.picture);
    MoveControl(window, IDC_TARGET, c.target);
    MoveControl(window, IDC_VIEW, c.view);
    // The client area is resized after every control has moved to its new place.
    SizeClientArea(window, layout.clientWidth, layout.clientHeight);
  }

  // The control tells of a press on the picture; where it was is the
  // position of the message being handled.
  void OnPictureClick() {
    HWND picture = GetDlgItem(window, IDC_PICTURE);
    // While the picture is hidden (not connected), presses do nothing.
    if (!IsWindowVisible(picture)) return;
    const DWORD at = GetMessagePos();
    // The position is in screen coordinates. Casting to short keeps negative values, such as those
    // on a monitor left of the primary one.
    POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    ScreenToClient(picture, &point);
    RECT size{};
    GetClientRect(picture, &size);
    const int change = ZoomChangeAt(point.x, point.y, size.right, size.bottom);
    long current = 0;
    // The current step is read only for a press in a corner third. A failed read leaves the zoom
    // unchanged.
    if (change == 0 || FAILED(control.ReadNumber(kViewerZoomReadPosition, &current))) return;
    control.Call(ViewerZoomCall(current, change));
  }
};

INT_PTR CALLBACK ViewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // This pointer is null until WM_INITDIALOG stores it, so messages sent before then fall through
  // to FALSE. WM_DESTROY also checks for null.
  auto* viewer = reinterpret_cast<Viewer*>(GetWindowLongPtrA(window, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      viewer = reinterpret_cast<Viewer*>(lParam);
      SetWindowLongPtrA(window, DWLP_USER, lParam);
      viewer->window = window;
      viewer->Init();
      return TRUE;
    case kAttachControl:
      viewer->AttachControl();
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_VIEW:
          if (HIWORD(wParam) == BN_CLICKED) viewer->OnView();
          return TRUE;
        case IDOK:
          // Enter clicks "View", which toggles it and reaches OnView through BN_CLICKED.
          SendDlgItemMessageA(window, IDC_VIEW, BM_CLICK, 0, 0);
          return TRUE;
        case IDCANCEL:
          // Escape or closing the dialog stops the viewer before the window is destroyed.
          viewer->control.Call(ViewerStopCall());
          DestroyWindow(window);
          return TRUE;
      }
      return FALSE;
    case WM_SYSCOMMAND:
      if (!OnProgramMenu(window, wParam, kViewerName)) return FALSE;
      // Setting DWLP_MSGRESULT to 0 reports that the program-menu command was handled.
      SetWindowLongPtrA(window, DWLP_MSGRESULT, 0);
      return TRUE;
    case WM_ENDSESSION:
      // A nonzero wParam means the session really is ending.
      if (wParam) viewer->control.Call(ViewerStopCall());
      return TRUE;
    case WM_DESTROY:
      if (viewer) viewer->control.Release();
      PostQuitMessage(0);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

int RunViewer(HINSTANCE instance, const char* commandLine) {
  Viewer viewer;
  // A null command line is parsed as an empty one, which leaves every key empty.
  viewer.session = ParseViewerCommandLine(commandLine ? commandLine : "");
  // CoUninitialize is called only when this CoInitialize succeeded, and S_FALSE also counts as
  // success.
  const HRESULT com = CoInitialize(nullptr);
  InitControlHost();
  HWND window = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_VIEWER), nullptr, ViewerProc,
                                   reinterpret_cast<LPARAM>(&viewer));
  if (!window) {
    MessageBoxA(nullptr, ViewerMissingComponentsText().c_str(), kViewerDialogFailedTitle, MB_OK | MB_ICONERROR);
  } else {
    RunDialogMessages(window);
  }
  // This also runs when no dialog was created, so the control is released before COM is
  // uninitialized.
  viewer.control.Release();
  if (SUCCEEDED(com)) CoUninitialize();
  // The exit code is 0 on every path.
  return 0;
}
