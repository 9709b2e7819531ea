// wintool: drives the program's windows from end-to-end tests, like a user
// would, but by window messages instead of pixels.
//   wintool answer TITLE BUTTON [TIMEOUT_MS]  waits for a message box titled
//       TITLE, prints its text and presses BUTTON (ok, yes, no, cancel)
//   wintool wait CLASS [TIMEOUT_MS]           waits for a visible window of CLASS
//   wintool close CLASS [TIMEOUT_MS]          asks the window of CLASS to close
//                                             and waits until it is gone
//   wintool text CLASS                        prints the window's title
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

}  // namespace

int main(int argc, char** argv) {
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
  if (argc > 3) timeout = std::strtoul(argv[3], nullptr, 10);
  if (verb == "wait") return WaitFor(argv[2], nullptr, timeout) ? 0 : 1;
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
