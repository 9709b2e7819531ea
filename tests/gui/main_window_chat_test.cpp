// The real main window in a room: the user-list pane over the room's users,
// the buddy window, the input line's sending, history and name completion,
// command lines and text from other programs.
#include <windows.h>

#include <string>
#include <vector>

#include "core/shared_settings.h"
#include "net/connect.h"
#include "net/connection_slots.h"
#include "net/workers.h"
#include "protocol/chat_session.h"
#include "protocol/session_thread.h"
#include "protocol/socket_transport.h"
#include "protocol/window_events.h"
#include "session/win32/buddy_window.h"
#include "session/win32/user_list_control.h"
#include "tests/gui/main_window_fixture.h"
#include "tests/support/tcp_test_server.h"
#include "ui/app_messages.h"
#include "ui/commands.h"
#include "ui/win32/main_window_state.h"
#include "ui/win32/resource.h"

namespace {

// Reads every row of a list box: each row's length first, then its text into a buffer one byte
// longer for the terminating zero that LB_GETTEXT writes, which is trimmed off again. A count of
// zero, or a negative LB_ERR, gives an empty vector.
std::vector<std::string> ListTexts(HWND list) {
  std::vector<std::string> texts;
  LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    texts.push_back(text);
  }
  return texts;
}

// GetWindowTextA counts the terminating zero in its size argument, so the buffer and the size both
// take length + 1 before the string is trimmed back; an empty window gives "".
std::string WindowText(HWND window) {
  int length = GetWindowTextLengthA(window);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowTextA(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

// Item, Open, Pump, PumpUntil, Type and window_ come from MainWindowTest. Pane is the user-list
// control in the IDC_USER_LIST slot, and Rows is the list box inside it that the tests read and
// click.
class ChatWindowTest : public MainWindowTest {
 protected:
  MainWindowState& State() { return *MainState(); }
  HWND Pane() { return Item(IDC_USER_LIST); }
  HWND Rows() { return UserListBox(Pane()); }
  bool RowsAre(const std::vector<std::string>& names) {
    // Model changes need not show in the list box at once, so this keeps handling messages until
    // the rows match or PumpUntil's limit of 3000 runs out.
    return PumpUntil([&] { return ListTexts(Rows()) == names; }, 3000);
  }

  // Connects the window to `server` as the session thread would, with the
  // login completed (the window joins its room), and runs the session
  // thread's receive on the connection, as a worker that the window's close
  // waits for.
  void Connect(TestTcpServer& server, Protocol protocol) {
    // The order matters: the socket goes to the window first, then the protocol is fixed. The
    // window's event sink must exist before the worker starts, because Receive dereferences it
    // without a check.
    platform::Socket socket = PlainConnect(window_, "127.0.0.1", server.Port(), "Chat", true);
    ASSERT_NE(socket, platform::kNoSocket);
    ASSERT_EQ(SetWindowSocket(window_, socket), 1);
    ProgramChatSession().FixProtocol(protocol, false);
    ASSERT_NE(WindowChatEvents(window_), nullptr);
    ASSERT_TRUE(StartWorker(Receive, window_));
    // The login message is only posted, so Pump(20) lets the window handle it before a test types
    // anything.
    PostMessageA(window_, AppMessageNumber(kAppLoginSucceeded), 0, 0);
    Pump(20);
  }
  // Runs on the worker thread. It builds a transport and a ChatConnection for the window and then
  // blocks in ReceiveOnConnection.
  static void Receive(void* window) {
    const HWND chat = static_cast<HWND>(window);
    SocketTransport transport(chat);
    ChatConnection connection{chat, transport, ProgramChatSession(), *WindowChatEvents(chat)};
    ReceiveOnConnection(connection);
  }

  void TypeStyledLines(Protocol protocol, const char* port);

  // Everything the window sent to `server` until it closed.
  std::string SentAtClose(TestTcpServer& server) {
    // The window is closed first so that the server's ReadUntilClosed handler returns and
    // WaitServed(1) can finish. With no transcript the result is "", so the callers' find checks
    // fail instead of reading a missing element.
    CloseAndWait();
    EXPECT_TRUE(server.WaitServed(1));
    std::vector<std::string> sent = server.Transcripts();
    return sent.empty() ? std::string() : sent.front();
  }
};

// The pane must be a visible list of that window class, right of the chat display and taller than
// 50 pixels.
TEST_F(ChatWindowTest, ThePaneStandsInTheUserListSlotAndFollowsTheRoomsUsers) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NE(Pane(), nullptr);
  ASSERT_NE(Rows(), nullptr);
  char cls[64] = "";
  GetClassNameA(Pane(), cls, sizeof cls);
  EXPECT_STREQ(cls, "CorvelleUserList:class");
  EXPECT_TRUE(IsWindowVisible(Pane()));
  RECT pane = ClientRectOf(Pane()), display = ClientRectOf(Item(IDC_MAIN_DISPLAY));
  EXPECT_GE(pane.left, display.right) << "beside the chat display";
  EXPECT_GT(pane.bottom - pane.top, 50);

  State().graph->model.users.EnterRoom({{"sunny_dee"}, {"Bytebard"}, {"tester"}, {"captain_nemo2001"}});
  // The rows come out sorted, not in the order the room gave them.
  EXPECT_TRUE(RowsAre({"Bytebard", "captain_nemo2001", "sunny_dee", "tester"})) << ListTexts(Rows()).size();
  EXPECT_TRUE(PumpUntil([&] { return UserListStatusText(Pane()) == "4 Users"; }, 3000)) << UserListStatusText(Pane());
  State().graph->model.users.AddUser("alice", 1);
  State().graph->model.users.RemoveUser("sunny_dee", true);
  // "alice" sorts before "Bytebard" even though 'B' (0x42) is below 'a' (0x61) in byte order, so
  // the order ignores case.
  EXPECT_TRUE(RowsAre({"alice", "Bytebard", "captain_nemo2001", "tester"}));
  State().graph->model.users.Clear();
  EXPECT_TRUE(RowsAre({}));
}

TEST_F(ChatWindowTest, ADoubleClickedUserGoesIntoTheInputLine) {
  ASSERT_NO_FATAL_FAILURE(Open());
  State().graph->model.users.EnterRoom({{"sunny_dee"}, {"nightowl"}});
  ASSERT_TRUE(RowsAre({"nightowl", "sunny_dee"}));
  SetWindowTextA(Item(IDC_INPUT_LINE), "hello");
  // Rows are sorted, so index 1 of {"nightowl", "sunny_dee"} is sunny_dee. The WM_COMMAND
  // notifications go to the pane with the list box as sender, as a real click on the list would
  // send them.
  SendMessageA(Rows(), LB_SETCURSEL, 1, 0);
  SendMessageA(Pane(), WM_COMMAND, MAKEWPARAM(1, LBN_SELCHANGE), reinterpret_cast<LPARAM>(Rows()));
  SendMessageA(Pane(), WM_COMMAND, MAKEWPARAM(1, LBN_DBLCLK), reinterpret_cast<LPARAM>(Rows()));
  EXPECT_TRUE(PumpUntil([&] { return WindowText(Item(IDC_INPUT_LINE)) == "hello sunny_dee"; }, 3000))
      << WindowText(Item(IDC_INPUT_LINE));
  EXPECT_EQ(SelectedUserName(Pane()), "sunny_dee");
}

TEST_F(ChatWindowTest, TheBuddyWindowOpensFromTheMenuTheButtonAndF7) {
  ASSERT_NO_FATAL_FAILURE(Open());
  State().graph->model.buddies.AddAccountGroup("Friends:klaus_de,sunny_dee");
  State().graph->model.buddies.Presence("sunny_dee", 1, 2 | 4 | 0x8000);
  // Menu 4 is given WM_INITMENUPOPUP first, so the window sets the item's state before the grayed
  // bit is read.
  HMENU toys = GetSubMenu(GetMenu(window_), 4);
  SendMessageA(window_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(toys), 4);
  EXPECT_EQ(GetMenuState(toys, kCmdBuddies, MF_BYCOMMAND) & MF_GRAYED, 0u) << "\"&Buddys...\" is there";
  EXPECT_TRUE(IsWindowEnabled(Item(IDC_BUDDIES)));

  struct Way {
    const char* name;
    std::function<void()> open;
  };
  const Way ways[] = {
      {"menu", [&] { SendMessageA(window_, WM_COMMAND, kCmdBuddies, 0); }},
      {"button", [&] { SendMessageA(Item(IDC_BUDDIES), BM_CLICK, 0, 0); }},
      {"F7", [&] {
         // In a WM_KEYDOWN lParam, the low word 1 is a repeat count of one.
         MSG key{window_, WM_KEYDOWN, VK_F7, 1, GetTickCount(), {}};
         Feed(key);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    way.open();
    ASSERT_TRUE(PumpUntil([] { return BuddyWindow() != nullptr; }, 3000));
    EXPECT_EQ(WindowText(BuddyWindow()), "tester's Buddys");
    HWND list = GetDlgItem(BuddyWindow(), kBuddyListId);
    EXPECT_TRUE(PumpUntil([&] { return ListTexts(list).size() == 2; }, 3000));
    EXPECT_EQ(ListTexts(list), (std::vector<std::string>{"---Y klaus_de", "CP-Y sunny_dee"}));
    // Closing after each way makes the next way open a new window, rather than finding the one
    // already open.
    CloseBuddyWindow();
    EXPECT_EQ(BuddyWindow(), nullptr);
  }
}

TEST_F(ChatWindowTest, RightArrowCompletesARoomUsersName) {
  ASSERT_NO_FATAL_FAILURE(Open());
  State().graph->model.users.EnterRoom({{"sunny_dee"}, {"nightowl"}, {"nemo"}});
  // The input line is a combo box, and its typed text lives in the child of class "Edit".
  HWND edit = FindWindowExA(Item(IDC_INPUT_LINE), nullptr, "Edit", nullptr);
  ASSERT_NE(edit, nullptr);
  SetFocus(edit);
  SetWindowTextA(edit, "hi su");
  SendMessageA(edit, EM_SETSEL, 5, 5);
  // The caret is at 5, the end of "hi su". In the lParam 0xC0000001 the top two bits mark a key
  // release and the low word is a repeat count of one. Only sunny_dee begins with "su", so that
  // name replaces the partial word.
  SendMessageA(edit, WM_KEYUP, VK_RIGHT, 0xC0000001);
  EXPECT_EQ(WindowText(edit), "hi sunny_dee");
}

TEST_F(ChatWindowTest, WithoutAConnectionALineIsShownUnsentAndStaysInTheInputLine) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Type("anybody here?");
  EXPECT_TRUE(DisplayShows("NotConnected")) << DisplayText();
  EXPECT_NE(DisplayText().find("anybody here?"), std::string::npos);
  EXPECT_EQ(WindowText(Item(IDC_INPUT_LINE)), "anybody here?") << "kept, to be sent once connected";
  // A history count of zero shows that an unsent line is not taken into the history.
  EXPECT_EQ(SendDlgItemMessageA(window_, IDC_INPUT_LINE, CB_GETCOUNT, 0, 0), 0);
}

// A line typed with the style buttons reaches the wire with its markup; a
// command line does not; the history keeps what was taken.
void ChatWindowTest::TypeStyledLines(Protocol protocol, const char* port) {
  ASSERT_NO_FATAL_FAILURE(Open(port));
  TestTcpServer server([](TestTcpServer::Peer& peer) { peer.ReadUntilClosed(); });
  ASSERT_TRUE(server.Listening());
  ASSERT_NO_FATAL_FAILURE(Connect(server, protocol));

  CheckDlgButton(window_, IDC_BOLD, BST_CHECKED);
  SendDlgItemMessageA(window_, IDC_COLOUR_LIST, CB_SETCURSEL, 3, 0);  // red: "38"
  Type("hi <red>there</x>");
  EXPECT_EQ(WindowText(Item(IDC_INPUT_LINE)), "") << "the input line is emptied";
  // The history check below expects two entries: this line once and "waves". The command line is
  // not counted, and the newest entry is at index 0.
  Type("hi <red>there</x>");  // the same line again: one history entry
  CheckDlgButton(window_, IDC_BOLD, BST_UNCHECKED);
  CheckRadioButton(window_, IDC_SPEAK, IDC_EMOTE, IDC_EMOTE);
  Type("waves");
  CheckRadioButton(window_, IDC_SPEAK, IDC_EMOTE, IDC_SPEAK);
  Type("/wallpaper Linux");
  EXPECT_TRUE(DisplayShows("*** /wallpaper is not available yet")) << DisplayText();
  EXPECT_EQ(WindowText(Item(IDC_INPUT_LINE)), "/wallpaper Linux") << "a command not done stays for correction";
  HWND input = Item(IDC_INPUT_LINE);
  ASSERT_EQ(SendMessageA(input, CB_GETCOUNT, 0, 0), 2);
  char top[64] = "";
  SendMessageA(input, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(top));
  EXPECT_STREQ(top, "waves");
  if (protocol == Protocol::Ymsg) {
    EXPECT_TRUE(DisplayShows("hi there")) << "YMSG shows the own line at once";
  }

  const std::string sent = SentAtClose(server);
  // The line was typed twice, so only its presence is checked. The escapes for bold and the chosen
  // colour lead the line, and the <red> tag adds its own escape before "there".
  EXPECT_NE(sent.find("\x1b[1m\x1b[38mhi \x1b[38mthere\x1b[m"), std::string::npos) << sent;
  EXPECT_NE(sent.find("waves"), std::string::npos) << sent;
  EXPECT_EQ(sent.find("\x1b[38mwaves"), std::string::npos) << "emotes are not styled by default";
  EXPECT_EQ(sent.find("Linux"), std::string::npos) << "the command line is not sent";
}

// 0x1F41 is 8001.
TEST_F(ChatWindowTest, TypedLinesGoOutComposedInYcht) { TypeStyledLines(Protocol::Ycht, "Port=0x1F41\r\n"); }

// 0x13BA is 5050.
TEST_F(ChatWindowTest, TypedLinesGoOutComposedInYmsg) { TypeStyledLines(Protocol::Ymsg, "Port=0x13BA\r\n"); }

TEST_F(ChatWindowTest, TextFromAnotherProgramGoesToTheRoom) {
  ASSERT_NO_FATAL_FAILURE(Open("Port=0x13BA\r\n"));
  TestTcpServer server([](TestTcpServer::Peer& peer) { peer.ReadUntilClosed(); });
  ASSERT_TRUE(server.Listening());
  ASSERT_NO_FATAL_FAILURE(Connect(server, Protocol::Ymsg));
  const char text[] = "sent from outside";
  // dwData is the number registered for "WM_Corvelle", and cbData is sizeof text, 18 bytes: 17
  // characters plus the terminating zero.
  COPYDATASTRUCT data{RegisterWindowMessageA("WM_Corvelle"), sizeof text, const_cast<char*>(text)};
  // A return of 1 means the window took the text. Pump(20) then lets the send go out before
  // SentAtClose closes the window.
  EXPECT_EQ(SendMessageA(window_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 1);
  Pump(20);
  EXPECT_NE(SentAtClose(server).find("sent from outside"), std::string::npos);
}

}  // namespace
