// webcamtool: the webcam programs' end-to-end tests look at Lumeni's and
// Beamor's windows and drive the control stand-in with it. A WINDOW is a
// top-level dialog by its title; ID is a control of it (decimal).
//   webcamtool register DLL              registers the stand-in in the
//                                        prefix under both controls' class
//                                        identifiers
//   webcamtool unregister                removes that registration
//   webcamtool run EXE ARGS              starts EXE with the command line
//                                        "EXE" ARGS exactly as given (as the
//                                        shell does), waits for it and exits
//                                        with its exit code; ending webcamtool
//                                        ends the program too
//   webcamtool event WINDOW ID [ARG...]  asks the stand-in in WINDOW to raise
//                                        event ID (ARG: a number or s:TEXT)
//   webcamtool rect WINDOW ID            prints the control's rectangle in
//                                        the client area: left top right bottom
//   webcamtool client WINDOW             prints the client area: width height
//   webcamtool state WINDOW ID           prints checked|unchecked, enabled|
//                                        disabled, visible|hidden
//   webcamtool menu WINDOW               prints the system menu, an item a
//                                        line ("-" a separator, "* " checked)
//   webcamtool syscommand WINDOW N       posts the system menu command N
//   webcamtool topmost WINDOW            prints 1 when the window stays on top
//   webcamtool priority WINDOW           prints the priority class of the
//                                        window's process (idle, normal, ...)
//   webcamtool property WINDOW NAME      prints the window property's value
//   webcamtool handle CLASS              prints the window of CLASS as a
//                                        decimal number
//   webcamtool button WINDOW TEXT        prints the stand-in's button TEXT:
//                                        focused|unfocused, tabstop|notabstop
//   webcamtool close WINDOW              asks the window to close and waits
//                                        until it is gone
//   webcamtool box TITLE                 waits for a message box titled TITLE
//                                        that a window owns (not the program's
//                                        own dialog of that title), prints its
//                                        text and presses OK
//   webcamtool move WINDOW X Y           moves the window
//   webcamtool press WINDOW ID FX FY     presses the left mouse button at the
//                                        fractions FX, FY of the control
// Each waits up to 20 s for the window. Exit status 0 on success, 1 when the
// window or control is missing, 2 on bad usage.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kViewerClass[] = "{9D39223E-AE8E-11D4-8FD3-00D0B7730277}";
constexpr char kUploaderClass[] = "{8714912E-380D-11D5-B8AA-00D0B78F3D48}";

HWND Dialog(const char* title) {
  const DWORD start = GetTickCount();
  for (;;) {
    HWND window = FindWindowA("#32770", title);
    if (window && IsWindowVisible(window)) return window;
    if (GetTickCount() - start > 20000) return nullptr;
    Sleep(50);
  }
}

std::string ClassKey(const char* clsid) { return std::string("CLSID\\") + clsid; }

int Register(const char* dll) {
  for (const char* clsid : {kViewerClass, kUploaderClass}) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, (ClassKey(clsid) + "\\InprocServer32").c_str(), 0, nullptr, 0,
                        KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
      return 1;
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(dll), static_cast<DWORD>(std::strlen(dll) + 1));
    RegSetValueExA(key, "ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>("Apartment"), 10);
    RegCloseKey(key);
  }
  return 0;
}

int Unregister() {
  for (const char* clsid : {kViewerClass, kUploaderClass}) {
    RegDeleteKeyA(HKEY_CLASSES_ROOT, (ClassKey(clsid) + "\\InprocServer32").c_str());
    RegDeleteKeyA(HKEY_CLASSES_ROOT, ClassKey(clsid).c_str());
  }
  return 0;
}

struct ChildSearch {
  const char* className;
  const char* text;  // nullptr: any
  HWND found;
};

BOOL CALLBACK MatchChild(HWND child, LPARAM lParam) {
  auto* search = reinterpret_cast<ChildSearch*>(lParam);
  char cls[64] = "", text[128] = "";
  GetClassNameA(child, cls, sizeof cls);
  GetWindowTextA(child, text, sizeof text);
  if (lstrcmpiA(cls, search->className) != 0 || (search->text && std::strcmp(text, search->text) != 0)) return TRUE;
  search->found = child;
  return FALSE;
}

HWND FindChild(HWND window, const char* className, const char* text = nullptr) {
  ChildSearch search{className, text, nullptr};
  EnumChildWindows(window, MatchChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

RECT ClientRectOf(HWND dialog, HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

int RaiseEvent(HWND window, int argc, char** argv) {
  HWND standIn = FindChild(window, "CrvWebcamStandIn");
  if (!standIn) return 1;
  std::string text;
  for (int i = 3; i < argc; ++i) text += std::string(i > 3 ? " " : "") + argv[i];
  COPYDATASTRUCT data{RegisterWindowMessageA("CrvWebcamStandInEvent"), static_cast<DWORD>(text.size() + 1),
                      text.data()};
  DWORD_PTR result = 0;
  SendMessageTimeoutA(standIn, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 10000, &result);
  return result ? 0 : 1;
}

void PrintMenu(HWND window) {
  HMENU menu = GetSystemMenu(window, FALSE);
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[128] = "";
    MENUITEMINFOA item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
    item.dwTypeData = text;
    item.cch = sizeof text;
    GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &item);
    if (item.fType & MFT_SEPARATOR)
      std::printf("-\n");
    else
      std::printf("%s%s %u\n", (item.fState & MFS_CHECKED) ? "* " : "", text, item.wID);
  }
}

const char* PriorityName(DWORD priority) {
  switch (priority) {
    case IDLE_PRIORITY_CLASS: return "idle";
    case BELOW_NORMAL_PRIORITY_CLASS: return "below";
    case NORMAL_PRIORITY_CLASS: return "normal";
    case ABOVE_NORMAL_PRIORITY_CLASS: return "above";
    case HIGH_PRIORITY_CLASS: return "high";
    default: return "unknown";
  }
}

int Press(HWND window, HWND control, double fx, double fy) {
  RECT rect{};
  GetWindowRect(control, &rect);
  const int x = rect.left + static_cast<int>((rect.right - rect.left) * fx);
  const int y = rect.top + static_cast<int>((rect.bottom - rect.top) * fy);
  SetForegroundWindow(window);
  SetCursorPos(x, y);
  Sleep(100);
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  return SendInput(2, input, sizeof(INPUT)) == 2 ? 0 : 1;
}

struct BoxSearch {
  const char* title;
  HWND found;
};

BOOL CALLBACK MatchBox(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<BoxSearch*>(lParam);
  char cls[16] = "", title[256] = "";
  GetClassNameA(window, cls, sizeof cls);
  GetWindowTextA(window, title, sizeof title);
  if (std::strcmp(cls, "#32770") != 0 || std::strcmp(title, search->title) != 0 || !IsWindowVisible(window) ||
      !GetWindow(window, GW_OWNER))
    return TRUE;
  search->found = window;
  return FALSE;
}

int AnswerOwnedBox(const char* title) {
  const DWORD start = GetTickCount();
  BoxSearch search{title, nullptr};
  while (EnumWindows(MatchBox, reinterpret_cast<LPARAM>(&search)), !search.found) {
    if (GetTickCount() - start > 20000) return 1;
    Sleep(50);
  }
  // The text of a message box is its control 0xFFFF; it may come after the box.
  char buffer[1024] = "";
  while (!GetDlgItemTextA(search.found, 0xFFFF, buffer, sizeof buffer) && GetTickCount() - start <= 20000) Sleep(50);
  std::printf("%s\n", buffer);
  std::fflush(stdout);
  PostMessageA(search.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  return 0;
}

// Wine rebuilds a program's command line from its Linux arguments, quoting
// and escaping them; the webcam programs' quotes must arrive as they are.
int Run(const char* exe, const char* args) {
  std::string commandLine = std::string("\"") + exe + "\" " + args;
  HANDLE job = CreateJobObjectA(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!job || !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) return 1;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(exe, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                      &process))
    return 1;
  AssignProcessToJobObject(job, process.hProcess);
  ResumeThread(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  return static_cast<int>(code);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string verb = argv[1];
  if (verb == "register") return argc == 3 ? Register(argv[2]) : 2;
  if (verb == "unregister") return Unregister();
  if (argc < 3) return 2;
  if (verb == "run") return Run(argv[2], argc > 3 ? argv[3] : "");
  if (verb == "box") return AnswerOwnedBox(argv[2]);
  if (verb == "handle") {
    HWND window = FindWindowA(argv[2], nullptr);
    if (!window) return 1;
    std::printf("%lu\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window)));
    return 0;
  }
  HWND window = Dialog(argv[2]);
  if (!window) return 1;
  if (verb == "close") {
    PostMessageA(window, WM_CLOSE, 0, 0);
    const DWORD start = GetTickCount();
    while (IsWindow(window)) {
      if (GetTickCount() - start > 20000) return 1;
      Sleep(50);
    }
    return 0;
  }
  if (verb == "client") {
    RECT rect{};
    GetClientRect(window, &rect);
    std::printf("%ld %ld\n", rect.right, rect.bottom);
    return 0;
  }
  if (verb == "menu") {
    PrintMenu(window);
    return 0;
  }
  if (verb == "topmost") {
    std::printf("%d\n", (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) ? 1 : 0);
    return 0;
  }
  if (verb == "priority") {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    HANDLE handle = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, process);
    if (!handle) return 1;
    std::printf("%s\n", PriorityName(GetPriorityClass(handle)));
    CloseHandle(handle);
    return 0;
  }
  if (argc < 4) return 2;
  if (verb == "event") return RaiseEvent(window, argc, argv);
  if (verb == "move" && argc == 5)
    return SetWindowPos(window, nullptr, std::atoi(argv[3]), std::atoi(argv[4]), 0, 0, SWP_NOSIZE | SWP_NOZORDER) ? 0 : 1;
  if (verb == "syscommand") return PostMessageA(window, WM_SYSCOMMAND, std::strtoul(argv[3], nullptr, 10), 0) ? 0 : 1;
  if (verb == "property") {
    std::printf("%lu\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(GetPropA(window, argv[3]))));
    return 0;
  }
  if (verb == "button") {
    HWND button = FindChild(window, "Button", argv[3]);
    if (!button) return 1;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    std::printf("%s %s\n", info.hwndFocus == button ? "focused" : "unfocused",
                (GetWindowLongA(button, GWL_STYLE) & WS_TABSTOP) ? "tabstop" : "notabstop");
    return 0;
  }
  HWND control = GetDlgItem(window, std::atoi(argv[3]));
  if (!control) return 1;
  if (verb == "rect") {
    const RECT rect = ClientRectOf(window, control);
    std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
    return 0;
  }
  if (verb == "state") {
    std::printf("%s %s %s\n", IsDlgButtonChecked(window, std::atoi(argv[3])) == BST_CHECKED ? "checked" : "unchecked",
                IsWindowEnabled(control) ? "enabled" : "disabled", IsWindowVisible(control) ? "visible" : "hidden");
    return 0;
  }
  if (verb == "press" && argc == 6) return Press(window, control, std::atof(argv[4]), std::atof(argv[5]));
  return 2;
}
