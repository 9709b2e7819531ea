// wintool: drives the program's windows from end-to-end tests, like a user
// would, but by window messages instead of pixels.
//   wintool answer TITLE BUTTON [TIMEOUT_MS]  waits for a message box titled
//       TITLE, prints its text and presses BUTTON (ok, yes, no, cancel)
//   wintool wait CLASS [TIMEOUT_MS]           waits for a visible window of CLASS
//   wintool close CLASS [TIMEOUT_MS]          asks the window of CLASS to close
//                                             and waits until it is gone
//   wintool text CLASS                        prints the window's title
//   wintool gone WINDOW [TIMEOUT_MS]          waits until no visible window of
//                                             class WINDOW nor a dialog titled
//                                             WINDOW is left
// The verbs below name a WINDOW by its class or, failing that, as the title
// of a dialog, and a control of it by its id (decimal):
// Each waits up to 30 s (click: TIMEOUT_MS) for the window.
//   wintool click WINDOW ID [TIMEOUT_MS]      presses the button
//   wintool settext WINDOW ID TEXT            sets the control's text (an edit,
//                                             or the edit of a combo box)
//   wintool itemtext WINDOW ID                prints the control's text
//   wintool rows WINDOW ID                    prints the rows of the list box
//                                             ID or of the list box inside
//                                             control ID, one a line
//   wintool enter WINDOW ID TEXT              types TEXT into the control as
//                                             the focused one and presses Enter
//   wintool copydata WINDOW MESSAGE TEXT      sends WM_COPYDATA with the data
//                                             id of the registered MESSAGE
//   wintool command WINDOW ID                 posts the menu command ID, as a
//                                             menu entry or accelerator does
//   wintool syscommand WINDOW minimize|restore  minimizes or restores the
//                                             window, as its caption buttons do
//   wintool lock FILE MS                      holds FILE open, shared with no one,
//                                             for MS milliseconds (prints "locked"
//                                             once it holds it)
//   wintool hold                              uses the desktop until it is ended
//                                             (scripts/wine-env runs one for a
//                                             whole run)
// Exit status 0 on success, 1 on time-out, 2 on bad usage.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

HWND WaitFor(const char* className, const char* title, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    HWND window = FindWindowA(className, title);
    if (window && IsWindowVisible(window)) return window;
    if (GetTickCount() - start > timeoutMs) return nullptr;
    Sleep(50);
  }
}

std::string BoxText(HWND box) {
  std::string text;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char cls[32] = "";
    GetClassNameA(child, cls, sizeof cls);
    if (lstrcmpiA(cls, "Static") != 0) continue;
    char buffer[4096] = "";
    GetWindowTextA(child, buffer, sizeof buffer);
    if (buffer[0]) text += buffer;
  }
  return text;
}

int ButtonId(const char* name) {
  if (!lstrcmpiA(name, "ok")) return IDOK;
  if (!lstrcmpiA(name, "yes")) return IDYES;
  if (!lstrcmpiA(name, "no")) return IDNO;
  if (!lstrcmpiA(name, "cancel")) return IDCANCEL;
  return 0;
}

// A window by class, else a visible dialog by title, within `timeoutMs`.
HWND FindNamed(const char* name, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    HWND window = FindWindowA(name, nullptr);
    if (!window) window = FindWindowA("#32770", name);
    if (window && IsWindowVisible(window)) return window;
    if (GetTickCount() - start > timeoutMs) return nullptr;
    Sleep(50);
  }
}

std::string TextOf(HWND control) {
  LRESULT length = SendMessageA(control, WM_GETTEXTLENGTH, 0, 0);
  std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
  SendMessageA(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::strlen(text.c_str()));
  return text;
}

HWND ListBoxOf(HWND control) {
  char cls[32] = "";
  GetClassNameA(control, cls, sizeof cls);
  if (!lstrcmpiA(cls, "ListBox")) return control;
  return FindWindowExA(control, nullptr, "ListBox", nullptr);
}

// The rows of a list box, one a line, read in their wide form: a list box of
// another process hands its text over as wide characters.
void PrintRows(HWND list) {
  LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t row[256] = L"";
    if (SendMessageW(list, LB_GETTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof row / sizeof row[0]))
      SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(row));
    char text[512] = "";
    WideCharToMultiByte(CP_ACP, 0, row, -1, text, sizeof text, nullptr, nullptr);
    std::printf("%s\n", text);
  }
}

BOOL CALLBACK FindVisibleListBox(HWND candidate, LPARAM found) {
  char cls[32] = "";
  GetClassNameA(candidate, cls, sizeof cls);
  if (lstrcmpiA(cls, "ListBox") != 0 || !IsWindowVisible(candidate)) return TRUE;
  *reinterpret_cast<HWND*>(found) = candidate;
  return FALSE;
}

int ControlVerb(const std::string& verb, int argc, char** argv) {
  if (argc < 4) return 2;
  DWORD timeout = verb == "click" && argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 30000;
  HWND window = FindNamed(argv[2], timeout);
  if (!window) return 1;
  HWND control = GetDlgItem(window, std::atoi(argv[3]));
  if (verb == "copydata") {
    if (argc < 5) return 2;
    COPYDATASTRUCT data{RegisterWindowMessageA(argv[3]), static_cast<DWORD>(std::strlen(argv[4]) + 1), argv[4]};
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 10000, &result);
    return result ? 0 : 1;
  }
  if (verb == "command") {
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(std::atoi(argv[3]), 0), 0);
    return 0;
  }
  if (verb == "syscommand") {
    const std::string how = argv[3];
    if (how != "minimize" && how != "restore") return 2;
    PostMessageA(window, WM_SYSCOMMAND, how == "minimize" ? SC_MINIMIZE : SC_RESTORE, 0);
    return 0;
  }
  if (!control) return 1;
  if (verb == "click") {
    PostMessageA(control, BM_CLICK, 0, 0);
    return 0;
  }
  if (verb == "itemtext") {
    std::printf("%s\n", TextOf(control).c_str());
    return 0;
  }
  if (verb == "rows") {
    HWND list = ListBoxOf(control);
    if (!list) return 1;
    PrintRows(list);
    return 0;
  }
  if (verb == "popup") {
    // The rows of the visible pop-up list box of the window's thread (a
    // completion list), with its size.
    HWND popup = nullptr;
    EnumThreadWindows(GetWindowThreadProcessId(window, nullptr), FindVisibleListBox, reinterpret_cast<LPARAM>(&popup));
    if (!popup) return 1;
    RECT r;
    GetWindowRect(popup, &r);
    std::printf("%ldx%ld\n", r.right - r.left, r.bottom - r.top);
    PrintRows(popup);
    return 0;
  }
  if (argc < 5) return 2;
  if (verb == "complete") {
    // The text with the caret at its end, then Right-arrow released.
    HWND edit = FindWindowExA(control, nullptr, "Edit", nullptr);
    if (!edit) edit = control;
    SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[4]));
    SendMessageA(edit, EM_SETSEL, std::strlen(argv[4]), std::strlen(argv[4]));
    PostMessageA(edit, WM_KEYUP, VK_RIGHT, 0xC14D0001);
    return 0;
  }
  if (verb == "settext") return SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[4])) ? 0 : 1;
  if (verb == "enter") {
    // The control becomes the focused one of its thread, as a user's click
    // makes it, then Enter goes through that thread's message loop.
    HWND edit = FindWindowExA(control, nullptr, "Edit", nullptr);
    if (!edit) edit = control;
    DWORD thread = GetWindowThreadProcessId(window, nullptr);
    AttachThreadInput(GetCurrentThreadId(), thread, TRUE);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    SetFocus(edit);
    AttachThreadInput(GetCurrentThreadId(), thread, FALSE);
    SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[4]));
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageA(edit, WM_KEYUP, VK_RETURN, 0xC01C0001);
    return 0;
  }
  return 2;
}

}  // namespace

// Wine keeps its desktop process (explorer), and the X window through which
// every program clips and releases the cursor, only while some program uses
// the desktop; between two programs it closes them and starts them again. A
// program whose desktop process goes away while it runs dies of an X error
// (BadWindow) when it next releases the cursor. A holder keeps the desktop
// in use for as long as it runs.
int HoldDesktop() {
  if (!GetDesktopWindow()) return 1;
  for (;;) Sleep(INFINITE);
}

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "hold") return HoldDesktop();
  if (argc < 3) return 2;
  std::string verb = argv[1];
  DWORD timeout = 10000;
  if (verb == "answer") {
    if (argc < 4 || !ButtonId(argv[3])) return 2;
    if (argc > 4) timeout = std::strtoul(argv[4], nullptr, 10);
    const DWORD start = GetTickCount();
    HWND box = WaitFor("#32770", argv[2], timeout);
    if (!box) return 1;
    // A box can show before its text is filled in: read until there is some.
    std::string text = BoxText(box);
    while (text.empty() && GetTickCount() - start <= timeout) {
      Sleep(50);
      text = BoxText(box);
    }
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
    HWND button = GetDlgItem(box, ButtonId(argv[3]));
    if (button)
      SendMessageA(button, BM_CLICK, 0, 0);
    else
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(ButtonId(argv[3]), BN_CLICKED), 0);
    return 0;
  }
  if (verb == "click" || verb == "settext" || verb == "itemtext" || verb == "rows" || verb == "enter" ||
      verb == "copydata" || verb == "command" || verb == "complete" || verb == "popup" ||
      verb == "syscommand")
    return ControlVerb(verb, argc, argv);
  if (verb == "lock" && argc == 4) {
    HANDLE file = CreateFileA(argv[2], GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    std::printf("locked\n");
    std::fflush(stdout);
    Sleep(std::strtoul(argv[3], nullptr, 10));
    CloseHandle(file);
    return 0;
  }
  if (argc > 3) timeout = std::strtoul(argv[3], nullptr, 10);
  if (verb == "wait") return WaitFor(argv[2], nullptr, timeout) ? 0 : 1;
  if (verb == "gone") {
    const DWORD start = GetTickCount();
    while (FindNamed(argv[2], 0)) {
      if (GetTickCount() - start > timeout) return 1;
      Sleep(50);
    }
    return 0;
  }
  if (verb == "text") {
    HWND window = FindWindowA(argv[2], nullptr);
    if (!window) return 1;
    char title[512] = "";
    GetWindowTextA(window, title, sizeof title);
    std::printf("%s\n", title);
    return 0;
  }
  if (verb == "close") {
    HWND window = WaitFor(argv[2], nullptr, timeout);
    if (!window) return 1;
    PostMessageA(window, WM_CLOSE, 0, 0);
    DWORD start = GetTickCount();
    while (IsWindow(window)) {
      if (GetTickCount() - start > timeout) return 1;
      Sleep(50);
    }
    return 0;
  }
  return 2;
}
