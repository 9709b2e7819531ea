// The Login and Chat panels as real dialogs under the window system: a script
// of steps, run from a timer inside each panel's modal loop, types into the
// controls and presses the buttons the way a person would.
#include "ui/win32/login_panels.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "protocol/identities.h"
#include "protocol/login.h"
#include "tests/support/app_fixture.h"
#include "tests/support/recording_login_outlets.h"
#include "tests/support/recording_notices.h"
#include "tests/support/scripted_answers.h"
#include "tests/support/tcp_test_server.h"
#include "ui/win32/login_panel_ids.h"

namespace {

// Steps run one per timer tick on the thread that shows the dialog; a step
// that returns false is tried again on the next tick (it waits for a window).
std::deque<std::function<bool()>> g_steps;
int g_ticks = 0;

struct DialogSearch {
  const char* caption;  // nullptr: any dialog
  HWND found;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<DialogSearch*>(parameter);
  char name[64] = {}, text[64] = {};
  GetClassNameA(window, name, sizeof name);
  GetWindowTextA(window, text, sizeof text);
  if (lstrcmpA(name, "#32770") != 0 || (search->caption && lstrcmpA(text, search->caption) != 0)) return TRUE;
  search->found = window;
  return FALSE;
}

// The dialog with this caption among this thread's windows (other programs
// on the same display may show dialogs of the same name).
HWND Panel(const char* caption) {
  DialogSearch search{caption, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), MatchDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void CALLBACK RunStep(HWND, UINT, UINT_PTR, DWORD) {
  if (++g_ticks > 400) {  // 20 s: give up and close the dialog
    HWND dialog = Panel(nullptr);
    if (dialog) EndDialog(dialog, IDCANCEL);
    return;
  }
  if (!g_steps.empty() && g_steps.front()()) g_steps.pop_front();
}

std::string Text(HWND dialog, int id) {
  char text[256] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// A step that sets a control's text in the panel.
std::function<bool()> Type(const char* caption, int id, std::string text) {
  return [=] {
    HWND dialog = Panel(caption);
    if (dialog) SetDlgItemTextA(dialog, id, text.c_str());
    return dialog != nullptr;
  };
}
std::function<bool()> Press(const char* caption, int id) {
  return [=] {
    HWND dialog = Panel(caption);
    if (dialog) SendDlgItemMessageA(dialog, id, BM_CLICK, 0, 0);  // as a mouse click: check boxes change too
    return dialog != nullptr;
  };
}
std::function<bool()> Look(const char* caption, std::function<void(HWND)> check) {
  return [=] {
    HWND dialog = Panel(caption);
    if (dialog) check(dialog);
    return dialog != nullptr;
  };
}

class LoginPanels : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    g_steps.clear();
    g_ticks = 0;
    timer_ = SetTimer(nullptr, 0, 50, RunStep);
  }
  void TearDown() override {
    KillTimer(nullptr, timer_);
    g_steps.clear();
    ProgramIdentities().Clear();
    AppTest::TearDown();
  }
  UINT_PTR timer_ = 0;
};

TEST_F(LoginPanels, LoginPanelSavesTheFieldsAndStartsTheLogin) {
  SocketLibraryForTest library;
  TestTcpServer server([](TestTcpServer::Peer& peer) {
    peer.ReadUntil("\r\n\r\n");
    peer.Read(2);  // the classic login's extra CR LF
    peer.Send("HTTP/1.0 200 OK\r\n\r\nERROR: Invalid NCC Login\r\n");
  });
  ScriptedAnswers answers({platform::Answer::Yes});  // send the name to 127.0.0.1
  RecordingLoginOutlets outlets(nullptr);  // the lists of the panel's owner (none here)
  const std::string host = "127.0.0.1:" + std::to_string(server.Port());
  g_steps = {
      Look("Login", [](HWND dialog) {
        EXPECT_EQ(Text(dialog, IDC_LOGIN_HELP).find("Please Login to Yahoo"), 1u);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_LOGIN_AUTHHOST)));  // until "&MoreOptions"
      }),
      Press("Login", IDC_LOGIN_MORE),
      Look("Login", [](HWND dialog) { EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_LOGIN_AUTHHOST))); }),
      Type("Login", IDC_LOGIN_NAME, "Demo"),
      Type("Login", IDC_LOGIN_PASSWORD, "secret"),
      Type("Login", IDC_LOGIN_AUTHHOST, host),
      Press("Login", IDC_LOGIN_CLASSIC),
      Press("Login", IDOK),
  };
  ShowLoginPanel(nullptr);
  EXPECT_TRUE(g_steps.empty());
  ASSERT_EQ(answers.Questions().size(), 1u);
  EXPECT_EQ(answers.Questions()[0].title, "127.0.0.1");
  EXPECT_TRUE(server.WaitServed(1));
  ASSERT_EQ(server.Transcripts().size(), 1u);
  EXPECT_EQ(server.Transcripts()[0].rfind("GET /config/login?.src=&login=Demo&passwd=secret&n=1 HTTP/1.0\r\n", 0), 0u);
  EXPECT_TRUE(WaitUntil([] { return !LoginRunning(); }));
  EXPECT_EQ(outlets.Calls().front(), "clear buddies");
  EXPECT_EQ(ReadIniString("Options", "Name", ""), "Demo");
  EXPECT_EQ(ReadIniInt("Options", "AuthPost", 1), 0);
  EXPECT_EQ(ReadIniString("NameCase", "Demo", ""), "Demo");
}

TEST_F(LoginPanels, LoginPanelWithoutAPasswordStaysOpen) {
  ScriptedAnswers answers;
  SetChatName("");
  App().chatPassword = "";
  g_steps = {
      Type("Login", IDC_LOGIN_NAME, "demo"),
      Press("Login", IDOK),
      Look("Login", [](HWND dialog) { EXPECT_TRUE(IsWindowVisible(dialog)); }),  // still there
      Press("Login", IDCANCEL),
  };
  ShowLoginPanel(nullptr);
  EXPECT_TRUE(g_steps.empty());
  EXPECT_FALSE(LoginRunning());
  EXPECT_TRUE(answers.Questions().empty());
}

TEST_F(LoginPanels, ChatPanelCyclesTheProtocolAndKeepsToTheChatIds) {
  ProgramIdentities().Add("demo");
  ProgramIdentities().Add("demo_2");
  SetLoginCookie("Y=1");
  App().chatServer = "127.0.0.1";
  App().options.Port = 8001;
  ScriptedAnswers answers({platform::Answer::Ok});  // the refusal of a Chat ID not in the list
  // The panel's owner, as the main window is: the chat start asks it before a
  // server outside the service (answered NO).
  HWND owner = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  RecordingNotices notices{owner};
  auto expectProtocol = [](const char* label, const char* port) {
    return Look("Chat", [=](HWND dialog) {
      EXPECT_EQ(Text(dialog, IDC_CHAT_PROTOLABEL), label);
      EXPECT_EQ(Text(dialog, IDC_CHAT_PORT), port);
    });
  };
  g_steps = {
      expectProtocol("YCHT", "8001"),
      Press("Chat", IDC_CHAT_PROTOCOL), expectProtocol("YMSG9", "5050"),
      Press("Chat", IDC_CHAT_PROTOCOL), expectProtocol("YMSG10", "5050"),
      Press("Chat", IDC_CHAT_PROTOCOL), expectProtocol("YCHT", "8001"),
      Press("Chat", IDC_CHAT_PROTOCOL), Press("Chat", IDC_CHAT_PROTOCOL),  // YMSG 10 again
      Type("Chat", IDC_CHAT_SERVER, "127.0.0.1"),
      Type("Chat", IDC_CHAT_ROOM, "Linux"),
      Type("Chat", IDC_CHAT_NAME, "stranger"),
      Press("Chat", IDOK),
      Type("Chat", IDC_CHAT_NAME, "DEMO_2"),
      Press("Chat", IDOK),
  };
  std::vector<std::string> wanted;
  ShowChatPanel(owner, [&](const std::string& room) { wanted.push_back(room); });
  DestroyWindow(owner);
  EXPECT_TRUE(g_steps.empty());
  EXPECT_EQ(wanted, std::vector<std::string>{"Linux"});  // the start room is the room asked for
  ASSERT_EQ(answers.Questions().size(), 1u);
  EXPECT_EQ(answers.Questions()[0].text.rfind("Please select a name\nfrom the list of Chat IDs supplied", 0), 0u);
  EXPECT_EQ(notices.Questions(), std::vector<std::string>{"NonServiceServer subject=127.0.0.1"});
  EXPECT_EQ(ChatName(), "DEMO_2");
  EXPECT_EQ(CurrentRoom(), "Linux");
  EXPECT_EQ(ReadIniString("Options", "Serv", ""), "127.0.0.1");
  EXPECT_EQ(ReadIniInt("Options", "Port", 0), 5050);
  EXPECT_EQ(App().ymsgVersion10.load(), 1);
}

TEST_F(LoginPanels, TheMenuShowsTheLoginState) {
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, kCommandLogin, "&Login...");
  AppendMenuA(menu, MF_STRING, kCommandChat, "&Chat...");
  AppendMenuA(menu, MF_STRING, kCommandAutoConnect, "&AutoConnect");
  App().options.AutoConnect = 1;
  UpdateLoginMenu(menu);
  EXPECT_EQ(GetMenuState(menu, kCommandLogin, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), 0u);  // no login yet
  EXPECT_NE(GetMenuState(menu, kCommandAutoConnect, MF_BYCOMMAND) & MF_CHECKED, 0u);
  App().options.AutoConnect = 0;
  UpdateLoginMenu(menu);
  EXPECT_EQ(GetMenuState(menu, kCommandAutoConnect, MF_BYCOMMAND) & MF_CHECKED, 0u);
  UpdateLoginMenu(nullptr);  // a window without a menu
  DestroyMenu(menu);
}

}  // namespace
