/*
 * Shows the splash on a thread of its own: three round coloured popup windows in the middle of the
 * screen, each painted with a colour kept in its window user data. The thread pumps its own
 * messages until DismissSplash sets g_dismissed or 2.5 seconds pass. It then shrinks the circles
 * away, destroys them and clears g_running, which is what WaitForSplash polls.
 */
#include "ui/win32/splash.h"

#include <windows.h>

#include <atomic>

#include "core/settings.h"
#include "platform/threads.h"

namespace {

std::atomic<bool> g_dismissed{false};
std::atomic<bool> g_running{false};
constexpr const char kSplashClass[] = "CorvelleSplash:class";
constexpr UINT kMaxShowMs = 2500;
constexpr int kSize = 48;

LRESULT CALLBACK SplashProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT r;
    GetClientRect(window, &r);
    // The colour comes from the window's user data, which is set right after the window is
    // created.
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrA(window, GWLP_USERDATA)));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    EndPaint(window, &ps);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void Shape(HWND window, int size) {
  // After a successful SetWindowRgn the system owns the region, so it is not deleted here.
  SetWindowRgn(window, CreateEllipticRgn(0, 0, size, size), TRUE);
}

void SplashThread(void*) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = SplashProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = kSplashClass;
  RegisterClassA(&wc);
  const COLORREF colours[3] = {0x2010C0, 0x20A020, 0xC04020};
  HWND dots[3] = {};
  int cx = GetSystemMetrics(SM_CXSCREEN) / 2, cy = GetSystemMetrics(SM_CYSCREEN) / 2;
  for (int i = 0; i < 3; ++i) {
    // The dot centres are kSize + 12 = 60 pixels apart. On a 1920-wide screen (cx 960) the left
    // edges fall at 876, 936 and 996.
    dots[i] = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kSplashClass, "", WS_POPUP,
                              cx + (i - 1) * (kSize + 12) - kSize / 2, cy - kSize / 2, kSize, kSize, nullptr,
                              nullptr, wc.hInstance, nullptr);
    if (!dots[i]) continue;
    SetWindowLongPtrA(dots[i], GWLP_USERDATA, colours[i]);
    Shape(dots[i], kSize);
    ShowWindow(dots[i], SW_SHOWNOACTIVATE);
  }
  DWORD start = GetTickCount();
  MSG msg;
  // The unsigned subtraction still measures the elapsed time correctly when the tick count wraps.
  while (!g_dismissed && GetTickCount() - start < kMaxShowMs) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(20);
  }
  // Going from 48 down in steps of 6 gives 8 frames (48, 42, … 6) of about 15 ms each.
  for (int size = kSize; size > 0; size -= 6) {
    for (HWND dot : dots)
      if (dot) Shape(dot, size);
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(15);
  }
  for (HWND dot : dots)
    if (dot) DestroyWindow(dot);
  UnregisterClassA(kSplashClass, wc.hInstance);
  // Cleared only after the windows and the class are gone, so a WaitForSplash that sees false has
  // nothing left to wait for.
  g_running = false;
}

}  // namespace

void StartSplash() {
  // A value of 0 turns the splash off; any other value, or no value at all, shows it.
  if (ReadIniInt("Options", "Splash", 1) == 0) return;
  g_dismissed = false;
  g_running = true;
  // When the thread cannot start, g_running is reset so that WaitForSplash does not wait for
  // nothing.
  if (!platform::StartThread(SplashThread, nullptr, 32000)) g_running = false;
}

void DismissSplash() { g_dismissed = true; }

void WaitForSplash() {
  DismissSplash();
  // Waits at most 200 × 10 ms, about two seconds, and then returns even if the thread is still
  // running.
  for (int i = 0; i < 200 && g_running; ++i) Sleep(10);
}
