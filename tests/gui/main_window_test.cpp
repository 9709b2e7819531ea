// The real main window under Wine: its panes, menus, accelerators, messages,
// dialogs and close.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/app_record.h"
#include "core/debug_log.h"
#include "core/display.h"
#include "core/heap.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "extras/win32/emotes_window.h"
#include "net/connect.h"
#include "net/connection_slots.h"
#include "net/net_activity.h"
#include "net/workers.h"
#include "tests/gui/failing_allocations.h"
#include "tests/gui/main_window_fixture.h"
#include "tests/support/scripted_answers.h"

#include "protocol/chat_session.h"
#include "tests/support/tcp_test_server.h"
#include "ui/app_messages.h"
#include "ui/commands.h"
#include "ui/win32/chat_display.h"
#include "ui/win32/main_window.h"
#include "ui/win32/main_window_state.h"
#include "ui/win32/record_handles.h"
#include "ui/win32/resource.h"

namespace {

std::string MenuText(HMENU menu, UINT item, UINT flags) {
  char text[256] = "";
  GetMenuStringA(menu, item, text, sizeof text, flags);
  return text;
}

// The popup of the top-level menu `position`, its states brought up to date.
HMENU OpenedPopup(HWND window, int position) {
  HMENU popup = GetSubMenu(GetMenu(window), position);
  SendMessageA(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), position);
  return popup;
}

TEST_F(MainWindowTest, PanesAreStackedInTheStoredOrder) {
  struct Case {
    const char* options;
    // The panes from top to bottom, by one control of each.
    std::vector<int> order;
  } cases[] = {
      {"", {IDC_MARQUEE, IDC_MAIN_DISPLAY, IDC_USERS, IDC_INPUT_LINE}},
      {"LaySeq=0x58CA\r\n", {IDC_MAIN_DISPLAY, IDC_MARQUEE, IDC_USERS, IDC_INPUT_LINE}},   // octal 54312
      {"LaySeq=0x5AD1\r\n", {IDC_MARQUEE, IDC_MAIN_DISPLAY, IDC_USERS, IDC_INPUT_LINE}},   // a pane twice: default
      {"LayNum=0x6\r\n", {IDC_MAIN_DISPLAY, IDC_MARQUEE, IDC_USERS, IDC_INPUT_LINE}},
      {"LaySeq=0x529C\r\n", {IDC_INPUT_LINE, IDC_USERS, IDC_MAIN_DISPLAY, IDC_MARQUEE}},   // octal 51234
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    Open(c.options);
    RECT client;
    GetClientRect(window_, &client);
    for (size_t i = 1; i < c.order.size(); ++i)
      EXPECT_LT(ClientRectOf(Item(c.order[i - 1])).top, ClientRectOf(Item(c.order[i])).top) << i;
    RECT display = ClientRectOf(Item(IDC_MAIN_DISPLAY));
    RECT users = ClientRectOf(Item(IDC_USER_LIST));
    EXPECT_GT(display.bottom - display.top, client.bottom / 2) << "the chat takes the height the others leave";
    EXPECT_GE(users.left, display.right) << "the user list stands right of the display";
    EXPECT_EQ(users.top, display.top);
    EXPECT_EQ(users.right, client.right);
  }
}

// The width of a control's text in the control's font.
int TextWidthIn(HWND control) {
  char text[128] = "";
  GetWindowTextA(control, text, sizeof text);
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size.cx;
}

// Maximised on a screen of 1024 by 768 (the size of the test display), the
// "Ignore (n)" button and the clock under the user list are whole and apart.
TEST_F(MainWindowTest, TheIgnoreButtonAndTheClockAreWholeAt1024By768) {
  ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  Open("Meter=0x6\r\n");  // the date clock, the widest
  ShowWindow(window_, SW_MAXIMIZE);
  HWND ignore = Item(IDC_IGNORE), clock = Item(IDC_CLOCK);
  auto text = [](HWND control) {
    char buffer[128] = "";
    GetWindowTextA(control, buffer, sizeof buffer);
    return std::string(buffer);
  };
  ASSERT_TRUE(PumpUntil([&] { return text(ignore).rfind("Ignore (", 0) == 0 && !text(clock).empty(); }))
      << text(ignore) << " / " << text(clock);
  RECT client, button = ClientRectOf(ignore), time = ClientRectOf(clock), users = ClientRectOf(Item(IDC_USER_LIST));
  GetClientRect(window_, &client);
  EXPECT_GE(client.right, 1000) << "maximised";
  RECT both;
  EXPECT_FALSE(IntersectRect(&both, &button, &time)) << "the button and the clock overlap";
  for (const RECT& r : {button, time}) {
    EXPECT_GE(r.left, users.left);
    EXPECT_LE(r.right, client.right);
    EXPECT_GE(r.top, users.bottom) << "under the user list";
    EXPECT_LE(r.bottom, ClientRectOf(Item(IDC_USERS)).top) << "above the tool bar";
  }
  EXPECT_TRUE(IsWindowVisible(ignore));
  EXPECT_TRUE(IsWindowVisible(clock));
  EXPECT_GE(button.right - button.left, TextWidthIn(ignore) + 6) << text(ignore) << " is cut";
  EXPECT_GE(time.right - time.left, TextWidthIn(clock)) << text(clock) << " is cut";
  SetWindowTextA(clock, "Wed, May 30 12:59.PM  @999");  // the widest the date clock gets
  EXPECT_GE(time.right - time.left, TextWidthIn(clock)) << text(clock) << " is cut";
  EXPECT_GE(button.bottom - button.top, 18);
  EXPECT_GE(time.bottom - time.top, 14);
}

TEST_F(MainWindowTest, MenusComeFromTheTableAndGreyWhatIsNotThere) {
  Open();
  HMENU bar = GetMenu(window_);
  ASSERT_NE(bar, nullptr);
  const char* captions[] = {"&Yahoo", "&Edit", "&View", "&Format", "&Toys", "&Away",
                            "&Options", "&Window", "&Mail", "&Info", "&Debug", "&?"};
  ASSERT_EQ(GetMenuItemCount(bar), 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(MenuText(bar, i, MF_BYPOSITION), captions[i]);

  HMENU options = OpenedPopup(window_, 6);
  EXPECT_EQ(MenuText(options, 0, MF_BYPOSITION), "&Connection...");
  EXPECT_FALSE(GetMenuState(options, kCmdConnection, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(GetMenuState(options, kCmdSpamFilters, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(GetMenuState(options, kCmdGroupIgnore, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(options, kCmdTextToSpeech, MF_BYCOMMAND) & MF_GRAYED) << "its feature is not built";
  HMENU windowMenu = OpenedPopup(window_, 7);
  EXPECT_EQ(MenuText(windowMenu, kCmdClearScreen, MF_BYCOMMAND), "&Clear Screen\tCtrl+L");
  EXPECT_EQ(MenuText(windowMenu, kCmdFullScreen, MF_BYCOMMAND), "&FullScreen\tAlt+L");
  EXPECT_TRUE(GetMenuState(windowMenu, kCmdHistory, MF_BYCOMMAND) & MF_CHECKED) << "History is on by default";
  HMENU mail = OpenedPopup(window_, 8);
  EXPECT_TRUE(GetMenuState(mail, kCmdReadMail, MF_BYCOMMAND) & MF_GRAYED);
  HMENU toys = OpenedPopup(window_, 4);
  EXPECT_EQ(MenuText(toys, kCmdJoinRoom, MF_BYCOMMAND), "&Join a Room...\tF5");

  // A narrow window shows the short captions.
  SetWindowPos(window_, nullptr, 0, 0, 260, 400, SWP_NOMOVE | SWP_NOZORDER);
  Pump(50);
  EXPECT_EQ(MenuText(bar, 0, MF_BYPOSITION), "&Y");
  EXPECT_EQ(MenuText(bar, 6, MF_BYPOSITION), "&O");
  SetWindowPos(window_, nullptr, 0, 0, 1000, 500, SWP_NOMOVE | SWP_NOZORDER);
  Pump(50);
  EXPECT_EQ(MenuText(bar, 0, MF_BYPOSITION), "&Yahoo");
}

TEST_F(MainWindowTest, AcceleratorsRunTheirCommands) {
  Open();
  for (int i = 0; i < 3; ++i) ChatPrint(window_, LineStyle::Text, "a line\r\n");
  ASSERT_TRUE(DisplayShows("a line"));
  HWND input = Item(IDC_INPUT_LINE);
  {
    HeldKey ctrl(VK_CONTROL);
    EXPECT_TRUE(Feed(KeyMessage(input, WM_KEYDOWN, 'L')));
  }
  Pump(20);
  EXPECT_EQ(DisplayText().find("a line"), std::string::npos) << "Ctrl+L clears the screen";

  {
    HeldKey alt(VK_MENU);
    EXPECT_TRUE(Feed(KeyMessage(input, WM_SYSKEYDOWN, 'L', 1 << 29)));
  }
  Pump(50);
  EXPECT_EQ(App().options.FullScreen, 1) << "Alt+L switches to full screen";
  EXPECT_FALSE(IsWindowVisible(Item(IDC_USERS))) << "the tool bar is hidden in full screen";
  EXPECT_FALSE(GetWindowLongA(window_, GWL_STYLE) & WS_CAPTION);
  {
    HeldKey alt(VK_MENU);
    Feed(KeyMessage(input, WM_SYSKEYDOWN, 'L', 1 << 29));
  }
  Pump(50);
  EXPECT_EQ(App().options.FullScreen, 0);
  EXPECT_TRUE(IsWindowVisible(Item(IDC_USERS)));

  // F2 leads to "&Follow User...", which is not there yet: nothing happens.
  EXPECT_TRUE(Feed(KeyMessage(input, WM_KEYDOWN, VK_F2)));
  Pump(20);
  EXPECT_TRUE(IsWindow(window_));
}

TEST_F(MainWindowTest, CloseWithEveryWorkerIdleWritesTheKeysAndTakesTwoPasses) {
  Open("Zoom=0x50\r\n");
  CheckDlgButton(window_, IDC_BOLD, BST_CHECKED);
  DWORD took = CloseAndWait();
  EXPECT_GE(took, 90u) << "the second pass comes 100 ms after the first";
  EXPECT_LT(took, 3000u);
  EXPECT_FALSE(WorkersOutlivedClose());
  const std::string ini = IniText();
  for (const char* line : {"Bold=1", "Italic=0", "Index=0x1", "Zoom=0x50", "Main=", "LaySeq=0x58D1"})
    EXPECT_NE(ini.find(line), std::string::npos) << line << "\n" << ini;
}

// The Emotes window open at the close keeps its placement, as the main
// window keeps its own.
TEST_F(MainWindowTest, CloseKeepsThePlacementOfAnOpenEmotesWindow) {
  Open("");
  SendMessageA(window_, WM_COMMAND, kCmdEmoteMenu, 0);
  ASSERT_TRUE(PumpUntil([] { return EmotesWindow() != nullptr; }));
  CloseAndWait();
  EXPECT_EQ(EmotesWindow(), nullptr);
  EXPECT_NE(IniText().find("Emotes="), std::string::npos) << IniText();
}

std::atomic<bool> g_release{false};
void StuckWorker(void*) {
  while (!g_release.load()) Sleep(10);
}

TEST_F(MainWindowTest, CloseWaitsForAStuckWorkerThenReportsItAndLeavesItsState) {
  Open();
  std::vector<std::string> reports;
  std::mutex lock;
  SetDebugSink([&](std::string_view tag, std::string_view text) {
    std::lock_guard<std::mutex> guard(lock);
    if (tag == "CLOSE") reports.emplace_back(text);
  });
  g_release = false;
  ASSERT_EQ(StartWorker(StuckWorker, nullptr), 1);
  DWORD took = CloseAndWait(20000);
  EXPECT_GE(took, 8000u) << "the close waits until its counter reaches 8192";
  EXPECT_TRUE(WorkersOutlivedClose());
  {
    std::lock_guard<std::mutex> guard(lock);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("worker threads"), std::string::npos) << reports[0];
  }
  EXPECT_TRUE(AppRecordExists()) << "the record stays while the worker runs";
  g_release = true;
  EXPECT_TRUE(PumpUntil([] { return RunningWorkers() == 0; }));
  SetDebugSink({});
}

constexpr long kMostAllocationAttempts = 30;

// Memory running out while the window makes its lists and records fails
// start-up (the program then says "Load Failed"): no window is left, nothing
// crashes, and the next start works. The allocations the window's creation
// makes are made to fail in turn (each attempt makes and closes a whole
// window under Wine, which takes seconds, so a sample spread over them).
TEST_F(MainWindowTest, MemoryRunningOutWhileTheWindowIsMadeFailsStartUp) {
  Open();  // the first window also makes what later ones find made
  long atCreate = 0;
  ASSERT_TRUE(TryOpen("", [&atCreate] { atCreate = AllocationsMade(); }));
  const long made = AllocationsMade() - atCreate;  // while the window was made
  ASSERT_GT(made, 100);
  // The window's creation makes thousands of allocations and each attempt
  // makes the window again, so the attempts are spread evenly over all of
  // them (every one while there are few), the last one included.
  const long step = std::max(1L, made / kMostAllocationAttempts);
  for (long n = 1; n <= made; n = n < made && n + step > made ? made : n + step) {
    const bool opened = TryOpen("", [n] { FailAllocationAfter(static_cast<int>(n)); });
    StopFailingAllocations();
    if (opened) {
      // A shortage inside a message the window sends itself once its parts
      // are made (its layout, its first lines) ends only that message: the
      // window stands whole.
      EXPECT_GT(n, made / 2) << "failing allocation " << n << " left a window while its parts were made";
      EXPECT_EQ(MainWindowHandle(), window_) << "failing allocation " << n;
      continue;
    }
    ASSERT_EQ(MainWindowHandle(), nullptr) << "failing allocation " << n;
  }
  Open();
  ASSERT_TRUE(IsWindow(window_));
  EXPECT_EQ(MainWindowHandle(), window_);
}

// Memory running out while the window or one of its panes handles a message
// ends that message, not the program: the exception never unwinds into the
// system's code (which ends the program), and the window goes on working.
TEST_F(MainWindowTest, MemoryRunningOutInAMessageEndsOnlyThatMessage) {
  Open();
  MainState()->graph->model.users.EnterRoom({{"sunny_dee"}, {"nightowl"}, {"captain_nemo2001"}});
  Pump(50);
  const std::string line = "a line from another program, long enough to be allocated";
  COPYDATASTRUCT data{RegisterWindowMessageA("WM_Corvelle"), static_cast<DWORD>(line.size() + 1),
                      const_cast<char*>(line.c_str())};
  HWND input = FindWindowExA(Item(IDC_INPUT_LINE), nullptr, "Edit", nullptr);
  const struct {
    const char* name;
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  } rows[] = {
      {"the main window: text from another program", window_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)},
      {"the user-list pane: its refresh", Item(IDC_USER_LIST), WM_USER + 1, 0, 0},
      {"the input line: name completion", input, WM_KEYUP, VK_RIGHT, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.window, nullptr);
    SetWindowTextA(input, "a long line that ends with the name sunny");
    SendMessageA(input, EM_SETSEL, 41, 41);
    const long before = AllocationsMade();
    SendMessageA(row.window, row.message, row.wParam, row.lParam);
    ASSERT_GT(AllocationsMade(), before) << "the message allocates";
    SetWindowTextA(input, "a long line that ends with the name sunny");
    SendMessageA(input, EM_SETSEL, 41, 41);
    FailAllocationAfter(1);
    SendMessageA(row.window, row.message, row.wParam, row.lParam);
    StopFailingAllocations();
    EXPECT_TRUE(IsWindow(window_));
  }
  SetWindowTextA(input, "");
  Type("typed after the shortage");
  EXPECT_TRUE(DisplayShows("typed after the shortage")) << DisplayText();
}

TEST_F(MainWindowTest, CopyDataWithTheRegisteredIdentifierIsTakenAsTyped) {
  Open();
  const UINT id = RegisterWindowMessageA("WM_Corvelle");
  auto send = [&](ULONG_PTR dataId, const char* text) {
    COPYDATASTRUCT data{dataId, static_cast<DWORD>(strlen(text) + 1), const_cast<char*>(text)};
    return SendMessageA(window_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  };
  EXPECT_EQ(send(id + 1, "not for us"), 0);
  EXPECT_EQ(send(id, "hello from outside"), 1);
  EXPECT_TRUE(DisplayShows("NotConnected")) << "not sent: there is no connection";
  const std::string text = DisplayText();
  EXPECT_EQ(text.find("not for us"), std::string::npos);
  EXPECT_NE(text.find("hello from outside"), std::string::npos);
}

TEST_F(MainWindowTest, TheManagerWindowCountsSecondaryWindows) {
  Open();
  HWND manager = FindWindowA("CorvelleMgr:class", nullptr);
  ASSERT_NE(manager, nullptr);
  EXPECT_FALSE(IsWindowVisible(manager));
  SendMessageA(manager, AppMessageNumber(kAppManagerCount), 1, 0);
  EXPECT_TRUE(IsWindowVisible(manager));
  char title[64] = "";
  GetWindowTextA(manager, title, sizeof title);
  EXPECT_STREQ(title, "(1) tester");
  RECT r;
  GetWindowRect(manager, &r);
  EXPECT_EQ(r.left, 32512);
  EXPECT_EQ(r.right - r.left, 64);
  SendMessageA(manager, AppMessageNumber(kAppManagerCount), static_cast<WPARAM>(-1), 0);
  EXPECT_FALSE(IsWindowVisible(manager));
}

// The indicators follow the program's own network calls. A burst of calls that
// all end before the window looks leaves one message in its queue, not two a
// call (a flood would put thousands ahead of the user's keys), and still
// lights the indicator for its minimum time.
TEST_F(MainWindowTest, ActivityLightsTheIndicatorForItsMinimumTime) {
  Open();
  auto picture = [&](int id) { return reinterpret_cast<HBITMAP>(SendDlgItemMessageA(window_, id, BM_GETIMAGE, IMAGE_BITMAP, 0)); };
  auto dim = [&] {
    return picture(IDC_PAGE_UP) == RecordBitmapHandle(kBitmapReceiveDim) &&
           picture(IDC_PAGE_DOWN) == RecordBitmapHandle(kBitmapSendDim);
  };
  EXPECT_TRUE(dim());
  {
    ActivityScope receiving(true), sending(false);
    Pump(5);
    EXPECT_EQ(picture(IDC_PAGE_UP), RecordBitmapHandle(kBitmapReceiveLit));
    EXPECT_EQ(picture(IDC_PAGE_DOWN), RecordBitmapHandle(kBitmapSendLit));
  }
  EXPECT_TRUE(PumpUntil(dim, 1000));

  for (int i = 0; i < 1000; ++i) ActivityScope call(true);
  const UINT activity = AppMessageNumber(kAppActivity);
  int waiting = 0;
  MSG msg;
  while (PeekMessageA(&msg, window_, activity, activity, PM_REMOVE)) {
    ++waiting;
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(waiting, 1);
  EXPECT_EQ(picture(IDC_PAGE_UP), RecordBitmapHandle(kBitmapReceiveLit));
  EXPECT_TRUE(PumpUntil(dim, 1000));
  {
    ActivityScope later(true);  // the window took the message: the next call posts again
    EXPECT_TRUE(PeekMessageA(&msg, window_, activity, activity, PM_NOREMOVE));
  }
}

TEST_F(MainWindowTest, PrivateTextIsShownAndItsBlockFreed) {
  Open();
  auto inUse = [] { return SmallPoolState().blocksInUse + MediumPoolState().blocksInUse; };
  Pump(20);
  const int before = inUse();
  ASSERT_TRUE(PostPrivateText(window_, nullptr, "bob", "psst", ""));
  EXPECT_EQ(inUse(), before + 1);
  EXPECT_TRUE(DisplayShows("bob : psst"));
  EXPECT_EQ(inUse(), before) << "the receiver freed the block";

  // Posted but never taken: freed when the window goes away.
  ASSERT_TRUE(PostPrivateText(window_, nullptr, "bob", "late", ""));
  const int pending = inUse();
  DestroyWindow(window_);
  EXPECT_EQ(inUse(), pending - 1);
  // A post to a window that is gone fails; the sender frees the block.
  EXPECT_FALSE(PostPrivateText(window_, nullptr, "bob", "too late", ""));
  EXPECT_EQ(inUse(), pending - 1);
}

// Another process may post message 1 with a pointer of its choosing: the
// window neither shows it nor frees it.
TEST_F(MainWindowTest, AMadeUpPrivateTextBlockIsDropped) {
  Open();
  auto inUse = [] { return SmallPoolState().blocksInUse + MediumPoolState().blocksInUse; };
  void* madeUp = MemAlloc(32);
  ASSERT_NE(madeUp, nullptr);
  std::memcpy(madeUp, "mallory\0fake\0\0", 15);
  Pump(20);
  const int before = inUse();
  ASSERT_TRUE(PostMessageA(window_, AppMessageNumber(kAppPrivateText), 0, reinterpret_cast<LPARAM>(madeUp)));
  ASSERT_TRUE(PostPrivateText(window_, nullptr, "bob", "after it", ""));
  EXPECT_TRUE(DisplayShows("bob : after it"));
  EXPECT_FALSE(DisplayShows("mallory : fake", 0)) << "posted before ours, so handled by now";
  EXPECT_EQ(inUse(), before) << "the made-up block stays allocated, ours is freed";
  // Posted but never taken: the drain at close leaves it alone too.
  ASSERT_TRUE(PostMessageA(window_, AppMessageNumber(kAppPrivateText), 0, reinterpret_cast<LPARAM>(madeUp)));
  DestroyWindow(window_);
  EXPECT_EQ(inUse(), before);
  EXPECT_EQ(std::memcmp(madeUp, "mallory", 7), 0);
  MemFree(madeUp);
}

// Drives the Connection dialog from a second thread, as a user would.
struct ConnectionDialogRun {
  std::string modeAfterSocks, modeAfterVersion5, modeWithHttp;
  bool passwordEnabledBeforeAuth = true, passwordEnabledAfterAuth = false, socksHostEnabledWithHttp = true;
  LRESULT socksUserLimit = 0, httpPassLimit = 0;
  std::atomic<bool> found{false};
};

// The dialog titled `title` once it is shown (its controls are filled by then).
HWND WaitForDialog(const char* title) {
  for (int i = 0; i < 3000; ++i) {  // 30 s: a loaded machine can be slow to show it
    HWND dialog = FindWindowA("#32770", title);
    if (dialog && IsWindowVisible(dialog)) return dialog;
    Sleep(10);
  }
  return nullptr;
}

std::string ItemText(HWND dialog, int id) {
  char text[128] = "";
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

void DriveConnectionDialog(ConnectionDialogRun* run) {
  HWND dialog = WaitForDialog("Connection");
  if (!dialog) return;
  run->found = true;
  auto click = [&](int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); };
  run->socksUserLimit = SendDlgItemMessageA(dialog, IDC_SOCKS_USER, EM_GETLIMITTEXT, 0, 0);
  run->httpPassLimit = SendDlgItemMessageA(dialog, IDC_HTTP_PASS, EM_GETLIMITTEXT, 0, 0);
  click(IDC_SOCKS_ON);
  run->modeAfterSocks = ItemText(dialog, IDC_MODE);
  click(IDC_SOCKS5);
  run->modeAfterVersion5 = ItemText(dialog, IDC_MODE);
  run->passwordEnabledBeforeAuth = IsWindowEnabled(GetDlgItem(dialog, IDC_SOCKS_PASS));
  click(IDC_SOCKS_AUTH);
  run->passwordEnabledAfterAuth = IsWindowEnabled(GetDlgItem(dialog, IDC_SOCKS_PASS));
  SetDlgItemTextA(dialog, IDC_SOCKS_HOST, "127.0.0.1");
  SetDlgItemTextA(dialog, IDC_SOCKS_USER, "me");
  SetDlgItemTextA(dialog, IDC_SOCKS_PASS, "pw");
  click(IDC_HTTP_ON);
  run->modeWithHttp = ItemText(dialog, IDC_MODE);
  run->socksHostEnabledWithHttp = IsWindowEnabled(GetDlgItem(dialog, IDC_SOCKS_HOST));
  click(IDC_HTTP_ON);
  SetDlgItemTextA(dialog, IDC_RETRY, "3");
  click(IDOK);
}

TEST_F(MainWindowTest, TheConnectionDialogShowsTheModeAndSavesForEveryThread) {
  Open();
  ConnectionDialogRun run;
  std::thread user(DriveConnectionDialog, &run);
  PostMessageA(window_, WM_COMMAND, kCmdConnection, 0);
  PumpUntil([&] { return run.found && !FindWindowA("#32770", "Connection"); }, 40000);
  user.join();
  ASSERT_TRUE(run.found.load());
  EXPECT_EQ(run.socksUserLimit, 255);
  EXPECT_EQ(run.httpPassLimit, 63);
  EXPECT_EQ(run.modeAfterSocks, "SOCKS 4a");
  EXPECT_EQ(run.modeAfterVersion5, "SOCKS 5");
  EXPECT_FALSE(run.passwordEnabledBeforeAuth);
  EXPECT_TRUE(run.passwordEnabledAfterAuth);
  EXPECT_EQ(run.modeWithHttp, "HTTP proxy tunnel");
  EXPECT_FALSE(run.socksHostEnabledWithHttp);

  ProxySettings proxy = ProxySnapshot();
  EXPECT_TRUE(proxy.SocksOn());
  EXPECT_TRUE(proxy.SocksVersion5());
  EXPECT_FALSE(proxy.HttpOn());
  EXPECT_EQ(proxy.sockHost, "127.0.0.1");
  EXPECT_EQ(proxy.sockPass, "pw");
  EXPECT_EQ(App().options.RetryConnect, 3);
  const std::string ini = IniText();
  EXPECT_NE(ini.find("ProxSockEnab=0x5"), std::string::npos) << ini;
  EXPECT_NE(ini.find("ProxSockAuth=0x1"), std::string::npos);
  EXPECT_NE(ini.find("RetryConnect=0x3"), std::string::npos);
}

TEST_F(MainWindowTest, DraggingTheSplitterWidensTheUserList) {
  Open();
  RECT display = ClientRectOf(Item(IDC_MAIN_DISPLAY));
  RECT users = ClientRectOf(Item(IDC_USER_LIST));
  const int width = users.right - users.left;
  const int x = (display.right + users.left) / 2;
  const int y = (users.top + users.bottom) / 2;
  SendMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageA(window_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x - 100, y));
  SendMessageA(window_, WM_LBUTTONUP, 0, MAKELPARAM(x - 100, y));
  Pump(20);
  RECT after = ClientRectOf(Item(IDC_USER_LIST));
  EXPECT_EQ(after.right - after.left, width + 100);
  EXPECT_EQ(App().options.SplitterPosn, width + 100);
  EXPECT_NE(IniText().find("SplitterPosn=0x" + [&] {
              char hex[16];
              snprintf(hex, sizeof hex, "%X", width + 100);
              return std::string(hex);
            }()),
            std::string::npos);
}

}  // namespace

namespace {

// The YMSG services in a stream of packets, in order.
std::vector<int> YmsgServices(const std::string& bytes) {
  std::vector<int> services;
  size_t at = 0;
  while (at + 20 <= bytes.size() && bytes.compare(at, 4, "YMSG") == 0) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    services.push_back(p[10] << 8 | p[11]);
    at += 20 + (p[8] << 8 | p[9]);
  }
  return services;
}

TEST_F(MainWindowTest, ALiveConnectionJoinsSendsTypedLinesAndLogsOutAtClose) {
  Open("Port=0x13BA\r\n");  // 5050: YMSG
  TestTcpServer server([](TestTcpServer::Peer& peer) { peer.ReadUntilClosed(); });
  ASSERT_TRUE(server.Listening());
  platform::Socket socket = PlainConnect(window_, "127.0.0.1", server.Port(), "Chat", true);
  ASSERT_NE(socket, platform::kNoSocket);
  ASSERT_EQ(SetWindowSocket(window_, socket), 1);
  ProgramChatSession().FixProtocol(Protocol::Ymsg, false);  // as the session thread does on connecting

  PostMessageA(window_, AppMessageNumber(kAppLoginSucceeded), 0, 0);
  Pump(20);
  HWND input = Item(IDC_INPUT_LINE);
  SetFocus(input);
  SetWindowTextA(input, "hello room");
  SendMessageA(window_, WM_COMMAND, IDOK, 0);
  Pump(20);
  EXPECT_EQ(GetWindowTextLengthA(input), 0) << "the input line is emptied";

  CloseAndWait();
  ASSERT_TRUE(server.WaitServed(1));
  const std::string sent = server.Transcripts().at(0);
  // Join (152), the line (168), then the logout (160 and 2) of the close.
  EXPECT_EQ(YmsgServices(sent), (std::vector<int>{152, 168, 160, 2}));
  EXPECT_NE(sent.find("Chat Central"), std::string::npos);
  EXPECT_NE(sent.find("hello room"), std::string::npos);
}

}  // namespace

namespace {

// Moves "Chat Window" above "Marquee" in the Layout dialog and confirms.
void DriveLayoutDialog(std::atomic<bool>* found) {
  HWND dialog = WaitForDialog("Layout");
  if (!dialog) return;
  *found = true;
  SendDlgItemMessageA(dialog, IDC_LAYOUT_LIST, LB_SETCURSEL, 1, 0);
  SendMessageA(GetDlgItem(dialog, IDC_LAYOUT_UP), BM_CLICK, 0, 0);
  SendMessageA(GetDlgItem(dialog, IDC_SPACE_MORE), BM_CLICK, 0, 0);
  SendMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
}

TEST_F(MainWindowTest, TheLayoutDialogReordersThePanes) {
  Open();
  ASSERT_LT(ClientRectOf(Item(IDC_MARQUEE)).top, ClientRectOf(Item(IDC_MAIN_DISPLAY)).top);
  std::atomic<bool> found{false};
  std::thread user(DriveLayoutDialog, &found);
  PostMessageA(window_, WM_COMMAND, kCmdLayout, 0);
  PumpUntil([&] { return found.load() && !FindWindowA("#32770", "Layout"); }, 40000);
  user.join();
  ASSERT_TRUE(found.load());
  Pump(20);
  EXPECT_LT(ClientRectOf(Item(IDC_MAIN_DISPLAY)).top, ClientRectOf(Item(IDC_MARQUEE)).top);
  EXPECT_EQ(App().options.LaySeq, 054312);
  EXPECT_EQ(App().options.LineSpace, 2);
  EXPECT_NE(IniText().find("LaySeq=0x58CA"), std::string::npos);
}

TEST_F(MainWindowTest, TheNotificationIconsLeftButtonHidesAndShowsTheWindow) {
  Open();
  SetForegroundWindow(window_);
  SetActiveWindow(window_);
  Pump(20);
  ASSERT_EQ(GetActiveWindow(), window_);
  PostMessageA(window_, AppMessageNumber(kAppTrayIcon), 1, WM_LBUTTONDOWN);
  Pump(20);
  EXPECT_FALSE(IsWindowVisible(window_));
  PostMessageA(window_, AppMessageNumber(kAppTrayIcon), 1, WM_LBUTTONDOWN);
  Pump(20);
  EXPECT_TRUE(IsWindowVisible(window_));
}

}  // namespace

TEST_F(MainWindowTest, TheScrollBarCommandSwitchesShowVBarAndOffersARestartOnOlderDisplays) {
  Open();
  ScriptedAnswers answers({platform::Answer::No, platform::Answer::No});
  const bool older = DisplayKindOf(Item(IDC_MAIN_DISPLAY)) < DisplayKind::RichEdit3;
  SendMessageA(window_, WM_COMMAND, kCmdScrollBar, 0);
  Pump(20);
  EXPECT_EQ(App().options.ShowVBar, 0);
  EXPECT_EQ(ReadIniInt("Options", "ShowVBar", 1), 0);
  // Only a display older than the newest rich edit may need the restart.
  EXPECT_EQ(answers.Questions().size(), older ? 1u : 0u);
  if (older) {
    EXPECT_EQ(answers.Questions()[0].title, "Vertical Scroll Bar");
  }
  EXPECT_FALSE(App().restartRequested.load()) << "No keeps the program running";
  SendMessageA(window_, WM_COMMAND, kCmdScrollBar, 0);
  Pump(20);
  EXPECT_EQ(App().options.ShowVBar, 1);
  EXPECT_EQ(ReadIniInt("Options", "ShowVBar", 0), 1);
}

// The click that activates the window arms the focus-back flag: the display's
// next plain click hands the focus back to the input line; any other way of
// activating, or leaving, the window disarms it.
TEST_F(MainWindowTest, AClickThatActivatesTheWindowLeavesTheFocusInTheInputLine) {
  Open();
  HWND display = Item(IDC_MAIN_DISPLAY), input = Item(IDC_INPUT_LINE);
  ChatPrint(window_, LineStyle::Text, "a line to click on\r\n");
  ASSERT_TRUE(DisplayShows("a line to click on"));
  const LPARAM where = MAKELPARAM(20, 8);
  auto clickDisplay = [&] {
    SendMessageA(display, WM_LBUTTONDOWN, MK_LBUTTON, where);
    SendMessageA(display, WM_LBUTTONUP, 0, where);
    Pump(10);
  };
  auto inInput = [input] {
    HWND focus = GetFocus();
    return focus && (focus == input || IsChild(input, focus));
  };
  const struct {
    const char* what;
    WPARAM activation;
    bool focusBack;
  } rows[] = {{"activated by a click", WA_CLICKACTIVE, true},
              {"activated from the keyboard", WA_ACTIVE, false},
              {"deactivated", WA_INACTIVE, false}};
  for (const auto& row : rows) {
    SetFocus(input);
    SendMessageA(window_, WM_ACTIVATE, WA_CLICKACTIVE, 0);  // armed first, then the activation of the row
    if (row.activation != WA_CLICKACTIVE) SendMessageA(window_, WM_ACTIVATE, row.activation, 0);
    SetFocus(input);
    clickDisplay();
    EXPECT_EQ(inInput(), row.focusBack) << row.what;
    EXPECT_EQ(GetFocus() == display, !row.focusBack) << row.what;
    clickDisplay();  // the flag is one-shot
    EXPECT_EQ(GetFocus(), display) << row.what;
  }
}
