/*
 * Provides the Win32 helpers for the list tests. A host window's class procedure stores every
 * application-range message in one vector that all hosts share. A pump dispatches this thread's
 * queue, two readers return the item texts of list and combo boxes, and a thread timer hands the
 * next modal dialog to a test callback. Each host construction and destruction clears the shared
 * record. DriveNextDialog must come before the call that enters the dialog's modal loop, because
 * the timer fires only while messages are being dispatched.
 */
#include "tests/unit/session/win32/window_test_support.h"

namespace {

// HostProc appends to this vector, while the host's constructor, destructor and ClearMessages
// empty it.
std::vector<PostedMessage> g_messages;

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Records WM_APP through 0xBFFF and returns 0 for them. Messages from 0xC000 up, the range
  // RegisterWindowMessage hands out, go to DefWindowProcA like system messages.
  if (message >= WM_APP && message < 0xC000) {
    g_messages.push_back({message, wParam, lParam});
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// With ms 0 the body runs once: it drains the queue, skips Sleep, and stops because 0 < 0 is
// false. With ms 20 it drains and sleeps 1 ms until 20 ticks have passed. The unsigned subtraction
// stays right across a GetTickCount wrap.
void PumpMessages(DWORD ms) {
  DWORD start = GetTickCount();
  do {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (ms) Sleep(1);
  } while (GetTickCount() - start < ms);
}

HostWindow::HostWindow(int width, int height) {
  // If RegisterClassA fails, registered stays false, so the next host tries again and this
  // CreateWindowExA returns null.
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "CorvelleListTestHost";
    registered = RegisterClassA(&wc) != 0;
  }
  window_ = CreateWindowExA(WS_EX_TOPMOST, "CorvelleListTestHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                            width, height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  // Drops what an earlier host left in the shared record, then dispatches what creating and
  // showing the window queued.
  g_messages.clear();
  PumpMessages();
}

HostWindow::~HostWindow() {
  if (window_) DestroyWindow(window_);
  PumpMessages();
  g_messages.clear();
}

std::vector<PostedMessage> HostWindow::AppMessages() const { return g_messages; }

void HostWindow::ClearMessages() { g_messages.clear(); }

namespace {
// The texts of a list or combo box's items, through the control's own
// count, length and text messages.
std::vector<std::string> ItemTexts(HWND control, UINT countMessage, UINT lengthMessage, UINT textMessage) {
  std::vector<std::string> texts;
  LRESULT count = SendMessageA(control, countMessage, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    LRESULT length = SendMessageA(control, lengthMessage, static_cast<WPARAM>(i), 0);
    // Adds one byte for the zero that the text message writes, and resize trims it. For example,
    // length 5 gives a 6-byte buffer and a 5-character text. A negative length (an error) gives an
    // empty text.
    std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    SendMessageA(control, textMessage, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length > 0 ? length : 0));
    texts.push_back(text);
  }
  return texts;
}
}  // namespace

std::vector<std::string> ComboTexts(HWND combo) { return ItemTexts(combo, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT); }

std::vector<std::string> ListTexts(HWND list) { return ItemTexts(list, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT); }

namespace {
// Is moved out before it runs, so each DriveNextDialog serves one dialog.
std::function<void(HWND)> g_drive;
// This thread's dialog that takes input (an open modal dialog disables its
// owner): found among the thread's windows, not by activation, which a test
// program running beside this one may have taken.
BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
  char cls[16] = {};
  GetClassNameA(window, cls, sizeof cls);
  // A hidden window is skipped, and so is an owner that a modal dialog has disabled. Returning
  // FALSE stops the enumeration at the first match.
  if (std::string(cls) != "#32770" || !IsWindowVisible(window) || !IsWindowEnabled(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

void CALLBACK DriveTimer(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
  // The timer keeps running and retries every 20 ms until the dialog exists.
  if (!dialog) return;  // not open yet
  // The timer is killed before the callback, so a nested loop inside drive cannot fire it again.
  KillTimer(nullptr, id);
  // Moving g_drive out lets drive call DriveNextDialog for a later dialog without overwriting the
  // function that is running.
  auto drive = std::move(g_drive);
  drive(dialog);
}
}  // namespace

void DriveNextDialog(std::function<void(HWND)> drive) {
  g_drive = std::move(drive);
  // A windowless thread timer is delivered by any message loop on this thread, including the
  // dialog's modal loop.
  SetTimer(nullptr, 0, 20, DriveTimer);
}
