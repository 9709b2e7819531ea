// The real main window with its filters: notices from the session thread
// reach the ignore button's caption and the display, the "ignore" event
// macro goes to the room, and /why and /oops work from the input line.
#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/settings.h"
#include "net/connect.h"
#include "platform/clock.h"
#include "net/connection_slots.h"
#include "net/workers.h"
#include "protocol/chat_session.h"
#include "session/win32/ignore_dialog.h"
#include "session/win32/why_window.h"
#include "tests/gui/main_window_fixture.h"
#include "tests/support/tcp_test_server.h"
#include "tests/unit/session/win32/window_test_support.h"
#include "ui/app_messages.h"
#include "ui/commands.h"
#include "ui/win32/main_window_state.h"
#include "ui/win32/resource.h"

namespace {

std::string ItemText(HWND window, int id) {
  char text[512] = {};
  GetDlgItemTextA(window, id, text, sizeof text);
  return text;
}

class FilterWindowTest : public MainWindowTest {
 protected:
  MainWindowState& State() { return *MainState(); }
  bool CaptionIs(const std::string& caption) {
    return PumpUntil([&] { return ItemText(window_, IDC_IGNORE) == caption; }, 3000);
  }
  // What `work` does on a thread of its own, as the chat session thread would.
  static void OnSessionThread(const std::function<void()>& work) { std::thread(work).join(); }
};

TEST_F(FilterWindowTest, AutoIgnoresFromTheSessionThreadReachTheWindowAndCanBeTakenBack) {
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_TRUE(CaptionIs("Ignore (0)")) << ItemText(window_, IDC_IGNORE);
  EXPECT_TRUE(IsWindowEnabled(Item(IDC_IGNORE)));
  State().graph->model.users.EnterRoom({{"regular"}});
  State().graph->filters.NoteRoomJoined(static_cast<uint32_t>(platform::TickMs()) - 5000);
  State().graph->model.users.AddUser("lurer", kArriveTimeKnown);
  OnSessionThread([&] { State().graph->filters.FilterLine("lurer", "click my pics"); });
  EXPECT_TRUE(CaptionIs("Ignore (1)")) << ItemText(window_, IDC_IGNORE);
  EXPECT_TRUE(DisplayShows("lurer is auto ignored for 1 day. ( try /why and /oops )")) << DisplayText();

  std::string why;
  DriveNextDialog([&](HWND dialog) {
    why = ItemText(dialog, kWhyTextId);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  Type("/why");
  EXPECT_EQ(why, "lurer was ignored for saying: click my pics");
  Type("/oops");
  EXPECT_TRUE(DisplayShows("lurer was yanked back from iggyland.")) << DisplayText();
  EXPECT_TRUE(CaptionIs("Ignore (0)")) << ItemText(window_, IDC_IGNORE);
  EXPECT_EQ(DisplayText().find("is not available yet"), std::string::npos) << "/why and /oops are run";
}

// A manual ignore of a user in the room sends the user's "ignore" event
// macro with the ignore's name and duration.
TEST_F(FilterWindowTest, AManualIgnoreSendsTheIgnoreMacro) {
  ASSERT_NO_FATAL_FAILURE(Open("Port=0x13BA\r\n"));
  TestTcpServer server([](TestTcpServer::Peer& peer) { peer.ReadUntilClosed(); });
  ASSERT_TRUE(server.Listening());
  platform::Socket socket = PlainConnect(window_, "127.0.0.1", server.Port(), "Chat", true);
  ASSERT_NE(socket, platform::kNoSocket);
  ASSERT_EQ(SetWindowSocket(window_, socket), 1);
  ProgramChatSession().FixProtocol(Protocol::Ymsg, false);
  PostMessageA(window_, AppMessageNumber(kAppLoginSucceeded), 0, 0);
  Pump(20);
  State().graph->replacements.Set("<ignore!>", "so long %IUSR%, see you in %IDAY%");
  State().graph->model.users.EnterRoom({{"pest"}, {"nice"}});

  OnSessionThread([&] {
    State().graph->filters.IgnoreUser("pest", 2, kIgnoreReport | kIgnoreMacro);
    State().graph->filters.IgnoreUser("absent", 2, kIgnoreReport | kIgnoreMacro);  // not in the room: no macro
  });
  EXPECT_TRUE(CaptionIs("Ignore (2)")) << ItemText(window_, IDC_IGNORE);
  EXPECT_TRUE(DisplayShows("pest will be ignored for 2 days.")) << DisplayText();
  Pump(200);
  CloseAndWait();
  ASSERT_TRUE(server.WaitServed(1));
  const std::string sent = server.Transcripts().empty() ? std::string() : server.Transcripts().front();
  EXPECT_NE(sent.find("so long pest, see you in 2 days."), std::string::npos) << sent;
  EXPECT_EQ(sent.find("absent"), std::string::npos) << sent;
}

// With "Autoload at startup" the group list is loaded when the window
// starts, on a worker, and its users are hidden from then on.
TEST_F(FilterWindowTest, TheGroupListLoadsAtStartWhenAutoloadIsOn) {
  const std::string list = dir_.Write("lame.txt", "robot,0x" + std::string("7fffffff") + ",spams\r\n");
  ASSERT_NO_FATAL_FAILURE(Open("GrpIgnList=" + list + "\r\nGrpIgnDays=999\r\n"));
  Pump(300);
  EXPECT_FALSE(State().graph->filters.IsGroupIgnored("robot")) << "not without autoload";
  ASSERT_NO_FATAL_FAILURE(Open("GrpIgnAuto=1\r\nGrpIgnList=" + list + "\r\nGrpIgnDays=999\r\n"));
  EXPECT_TRUE(PumpUntil([&] { return State().graph->filters.IsGroupIgnored("robot"); }, 5000));
  State().graph->model.users.EnterRoom({{"robot"}, {"human"}});
  EXPECT_FALSE(State().graph->model.users.Contains("robot"));
  EXPECT_TRUE(State().graph->model.users.Contains("human"));
}

// The Min, Med and Max buttons set the noise filter's level at once and keep
// it in the settings file.
TEST_F(FilterWindowTest, MinMedAndMaxSetTheNoiseFilterLevel) {
  ASSERT_NO_FATAL_FAILURE(Open());
  const struct {
    int button;
    int level;
  } cases[] = {{IDC_MAX, 3}, {IDC_MIN, 1}, {IDC_MED, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    EXPECT_TRUE(IsWindowEnabled(Item(c.button)));
    SendMessageA(window_, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), reinterpret_cast<LPARAM>(Item(c.button)));
    EXPECT_EQ(State().graph->filters.Settings().entropy, c.level);
    EXPECT_EQ(ReadIniInt("Spam", "Entropy", -1), c.level) << IniText();
  }
  // A two-word shout written three times is noise at Strong and passes at Light.
  State().graph->model.users.EnterRoom({{"shouter"}});
  SendMessageA(window_, WM_COMMAND, MAKEWPARAM(IDC_MAX, BN_CLICKED), reinterpret_cast<LPARAM>(Item(IDC_MAX)));
  EXPECT_EQ(State().graph->filters.FilterLine("shouter", "GO HOME GO HOME GO HOME"), FilterVerdict::Noise);
  SendMessageA(window_, WM_COMMAND, MAKEWPARAM(IDC_MIN, BN_CLICKED), reinterpret_cast<LPARAM>(Item(IDC_MIN)));
  EXPECT_EQ(State().graph->filters.FilterLine("shouter", "GO AWAY GO AWAY GO AWAY"), FilterVerdict::Shown);
}

// How the ignore dialog ended: asked to close (a button) before it was
// destroyed, or destroyed with nothing asked.
WNDPROC g_dialogProc = nullptr;
std::vector<std::string> g_dialogEnd;

LRESULT CALLBACK WatchedDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) g_dialogEnd.push_back("asked");
  if (message == WM_DESTROY) g_dialogEnd.push_back("destroyed");
  return CallWindowProcA(g_dialogProc, dialog, message, wParam, lParam);
}

// The window closed from the notification icon's menu while the ignore
// dialog is open over it: the dialog is asked to end first (and saves into
// filters that still exist), then the window closes. (Before, the window was
// destroyed with the dialog open and freed the filters the dialog then
// saved into.)
TEST_F(FilterWindowTest, ClosingFromTheTrayWhileTheIgnoreDialogIsOpenEndsTheDialogFirst) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // With no worker left the window lets its state go when it is destroyed.
  ASSERT_TRUE(PumpUntil([] { return RunningWorkers() == 0; }, 10000));
  g_dialogEnd.clear();
  DriveNextDialog([&](HWND dialog) {
    g_dialogProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchedDialogProc)));
    SetDlgItemTextA(dialog, kIgnoreNameId, "pest");
    SendMessageA(dialog, WM_COMMAND, kIgnoreAddId, 0);
    PostMessageA(window_, WM_CLOSE, 0, 0);  // what the notification icon's "&Close" does
  });
  PostMessageA(window_, WM_COMMAND, kCmdIgnore, 0);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window_); }, 20000)) << "the window did not close";
  EXPECT_EQ(g_dialogEnd, (std::vector<std::string>{"asked", "destroyed"}));
  const std::string ini = IniText();
  EXPECT_NE(ini.find("pest,0x"), std::string::npos) << ini;
}

}  // namespace
