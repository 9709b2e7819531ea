/*
 * Every window a test uses is made and unmade here, through the program's own start-up and close
 * paths. TryOpen writes a fresh GUI.INI, points the settings at it, starts the subsystems, then
 * makes the accelerators and the window. Shutdown undoes those steps in reverse and is run by
 * TryOpen itself and by TearDown. All waiting goes through PumpUntil, which passes each message to
 * Feed so accelerators get first say, as in the program's loop. SetUp records the lost-notice
 * count so TearDown fails only on notices lost during this test.
 */
#include "tests/gui/main_window_fixture.h"

#include "core/app_record.h"
#include "core/heap.h"
#include "core/settings.h"
#include "net/net_notices.h"
#include "ui/win32/program_hooks.h"
#include "ui/commands.h"
#include "ui/win32/chat_display.h"
#include "ui/win32/main_menu_win32.h"
#include "ui/win32/main_window.h"
#include "ui/win32/resource.h"

// Bits 0-15 of lParam are the repeat count; `1 | flags` makes it one and keeps extra bits such as
// bit 29, which callers pass for Alt.
MSG KeyMessage(HWND target, UINT message, WPARAM key, LPARAM flags) {
  MSG msg{};
  msg.hwnd = target;
  msg.message = message;
  msg.wParam = key;
  msg.lParam = 1 | flags;
  msg.time = GetTickCount();
  return msg;
}

// The whole state is read first so that only this key's byte changes; 0x80 is the down bit.
void HeldKey::Set(BYTE state) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[key_] = state;
  SetKeyboardState(keys);
}

void MainWindowTest::SetUp() {
  ASSERT_TRUE(HeapStartup());
  lostAtStart_ = LostNotices();
}

void MainWindowTest::Open(const std::string& options) {
  ASSERT_TRUE(TryOpen(options));
  Pump(100);
}

bool MainWindowTest::TryOpen(const std::string& options, const std::function<void()>& beforeCreate) {
  // Closes any window from an earlier Open in the same test before the settings file under it is
  // rewritten.
  Shutdown();
  dir_.Write("GUI.INI", "[Options]\r\nName=tester\r\n" + options + "[Placement]\r\nMain=10,10,800,560,1\r\n");
  const std::string ini = dir_.File("GUI.INI");
  EXPECT_EQ(SetIniPath(true, ini.c_str()), 1);
  hooks_ = WindowsProgramHooks(SW_SHOWNORMAL);
  if (!hooks_.startSubsystems("")) {
    ADD_FAILURE() << "the subsystems did not start";
    return false;
  }
  started_ = true;
  accelerators_ = CreateMainAccelerators();
  EXPECT_NE(accelerators_, nullptr);
  // Ctrl held at start-up, as a user does to skip the start-up login (the
  // Login panel would otherwise open over the window).
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] |= 0x80;
  SetKeyboardState(keys);
  if (beforeCreate) beforeCreate();
  window_ = CreateMainWindow(SW_SHOWNORMAL, "");
  // Writes back the snapshot taken before creation, with Ctrl's down bit cleared.
  keys[VK_CONTROL] &= ~0x80;
  SetKeyboardState(keys);
  return window_ != nullptr;
}

void MainWindowTest::TearDown() {
  Shutdown();
  HeapShutdown();
  EXPECT_EQ(LostNotices(), lostAtStart_) << "a notice of the network or protocol layer found no receiver";
}

void MainWindowTest::Shutdown() {
  // A test may have destroyed the window itself, so close is posted only to a live handle.
  if (window_ && IsWindow(window_)) CloseAndWait();
  window_ = nullptr;
  if (accelerators_) DestroyAcceleratorTable(accelerators_);
  accelerators_ = nullptr;
  if (started_) hooks_.stopSubsystems();
  started_ = false;
  // A record kept for workers that outlived the close (their test has let
  // them end by now).
  if (AppRecordExists()) DestroyAppRecord();
  SetIniPath(false, nullptr);
}

DWORD MainWindowTest::CloseAndWait(DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  PostMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_TRUE(PumpUntil([this] { return !IsWindow(window_); }, timeoutMs)) << "the window did not close";
  const DWORD took = GetTickCount() - start;
  // The quit message of the window's teardown ends the program's loop; here
  // it is taken off the queue.
  MSG msg;
  // Every WM_QUIT is taken off the queue, so none reaches a later window's pump.
  while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  return took;
}

bool MainWindowTest::Feed(MSG msg) {
  // True means an accelerator handled the message, so it is neither translated nor dispatched.
  if (PreTranslateMainMessage(msg, accelerators_)) return true;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
  return false;
}

void MainWindowTest::Type(const std::string& text) {
  HWND input = Item(IDC_INPUT_LINE);
  SetFocus(input);
  SetWindowTextA(input, text.c_str());
  SendMessageA(window_, WM_COMMAND, IDOK, 0);
  Pump(20);
}

void MainWindowTest::Pump(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

bool MainWindowTest::PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // Skipping WM_QUIT lets pumping go on after a window has closed.
      if (msg.message == WM_QUIT) continue;
      Feed(msg);
    }
    if (done()) return true;
    // `done` is checked before the timeout, so a timeout of 0 still runs one full pass. The
    // unsigned subtraction stays right across a tick-count wraparound.
    if (GetTickCount() - start >= timeoutMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

RECT MainWindowTest::ClientRectOf(HWND control) const {
  RECT r{};
  GetWindowRect(control, &r);
  // The RECT is treated as two POINTs, so both corners move from screen to client coordinates.
  MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::string MainWindowTest::DisplayText() const {
  HWND display = Item(IDC_MAIN_DISPLAY);
  FlushDisplay(display);  // lines gathered for the next repaint are inserted now
  int length = GetWindowTextLengthA(display);
  // One byte more for the terminator GetWindowTextA writes, removed by the resize.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowTextA(display, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

bool MainWindowTest::DisplayShows(const std::string& text, DWORD timeoutMs) {
  return PumpUntil([&] { return DisplayText().find(text) != std::string::npos; }, timeoutMs);
}
