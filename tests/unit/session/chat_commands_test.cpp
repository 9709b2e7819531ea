// The chat-side commands of the input line, registered as the program
// registers them over the program's own graph: what each sends on a real
// connection, what it saves in the settings file, what it writes, and which
// lines the input line keeps.
#include "session/chat_commands.h"
#include "session/command_replies.h"
#include "session/fasthost_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/settings.h"
#include "core/service_hosts.h"
#include "core/shared_settings.h"
#include "net/local_address.h"
#include "net/workers.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "tests/support/chat_wire.h"
#include "tests/support/tcp_test_server.h"
#include "tests/unit/session/connected_server.h"
#include "tests/unit/session/session_fixture.h"

namespace {

// A command line and what it must leave.
struct Case {
  std::string line;
  bool done;          // the handler is done (the input line is cleared)
  std::string shown;  // a text the display must hold afterwards, "" for none
};

// Fixture that registers the chat commands on a fresh table over the session graph, with every
// window callback replaced by a stub. Each stub appends a short text to `opened_`, so a test can
// check which dialogs, timers and file actions a command asked for, and in what order.
class ChatCommandsTest : public SessionTest {
 protected:
  // The chat name and current room are set before registering, so commands that compare against
  // the current room (such as /knock or /refresh) start inside 'Chat Central:1'.
  void SetUp() override {
    SessionTest::SetUp();
    SetChatName("Tester");
    SetCurrentRoom("Chat Central:1");
    ChatCommandWindow window;
    window.openIgnoreDialog = [this] { opened_.push_back("ignore dialog"); };
    window.openReplaceDialog = [this](std::string_view name) { opened_.push_back("replace dialog " + std::string(name)); };
    window.openBuddyWindow = [this] { opened_.push_back("buddy window"); };
    window.openBlender = [this] { opened_.push_back("blender"); };
    window.showUserList = [this](bool on) { opened_.push_back(on ? "user list shown" : "user list hidden"); };
    window.askForRoom = [this] { opened_.push_back("room question"); };
    window.startChat = [this] { opened_.push_back("chat started"); };
    window.setPingTimer = [this](unsigned ms) { opened_.push_back("ping timer " + std::to_string(ms)); };
    window.setKnockTimer = [this](unsigned ms) { opened_.push_back("knock timer " + std::to_string(ms)); };
    // Timer stubs record milliseconds, so '/ping 5' shows up as 'ping timer 300000' (5 × 60000).
    window.setPasteTimer = [this](unsigned ms) { opened_.push_back("paste timer " + std::to_string(ms)); };
    // The save stub reports failure for any file name that contains 'unwritable', so a test can
    // reach the path where /save keeps the line.
    window.saveTranscript = [this](const std::string& file) {
      opened_.push_back("save " + file);
      return file.find("unwritable") == std::string::npos;
    };
    window.viewTranscript = [this](const std::string& file) { opened_.push_back("view " + file); };
    // Returns `viewerOpen_`, which lets a test choose whether /noview finds an open viewer.
    window.closeTranscriptViewer = [this] {
      opened_.push_back("viewer closed");
      return viewerOpen_;
    };
    RegisterChatCommands(table_, graph(), window);
  }
  // Workers started by a command, such as the buddy-form requests or lookups, must all have ended
  // before the base teardown runs. Otherwise they could outlive the fixture's state.
  void TearDown() override {
    EXPECT_TRUE(WaitUntil([] { return RunningWorkers() == 0; }));  // the service's buddy form has been sent
    SessionTest::TearDown();
  }

  // Runs `c.line` through the table and checks what the case expects.
  void Run(const Case& c) {
    SCOPED_TRACE(c.line);
    display_.Clear();
    const CommandVerdict verdict = table_.Interpret(RoutedLine{c.line, LineSource::Typed, {}, ""});
    EXPECT_EQ(verdict.kind == CommandVerdict::Kind::Done, c.done) << verdict.text << display_.Text();
    if (!c.shown.empty()) {
      EXPECT_NE(display_.Text().find(c.shown), std::string::npos) << display_.Text();
    }
  }
  // Interprets without clearing the display. RunAndWait and the /fasthost test depend on this,
  // because they check text that builds up across calls.
  bool Done(const char* line) {
    return table_.Interpret(RoutedLine{line, LineSource::Typed, {}, ""}).kind == CommandVerdict::Kind::Done;
  }
  // Reads the whole file in binary mode, so the '\r\n' endings in the buddy file are checked
  // exactly as written. A file that is missing reads as an empty string.
  static std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  // Runs `line` and waits (30 s at most) until the display shows `shown`,
  // which a worker may write.
  void RunAndWait(const std::string& line, bool done, const std::string& shown) {
    SCOPED_TRACE(line);
    display_.Clear();
    EXPECT_EQ(Done(line.c_str()), done) << display_.Text();
    WaitShown(shown);
  }
  // Polls every 10 ms for up to 3000 rounds, which is about 30 s. It returns as soon as the text
  // appears, so a fast worker does not slow the test.
  void WaitShown(const std::string& shown) {
    for (int i = 0; i < 3000 && display_.Text().find(shown) == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(display_.Text().find(shown), std::string::npos) << display_.Text();
  }
  // Searches the raw settings file text, so `keyAndValue` must match the file's own spelling, for
  // example the hex form 'PingMinutes=0x7'.
  bool Saved(const std::string& keyAndValue) const { return ReadIniFile().find(keyAndValue) != std::string::npos; }

  CommandTable table_;
  // Each window callback appends one entry here, in call order.
  std::vector<std::string> opened_;
  // The value the closeTranscriptViewer stub returns; true means a viewer was open.
  bool viewerOpen_ = true;
};

// Every listed name must be registered. 'follow', 'who' and 'scan' are not registered yet still
// produce a Kept verdict with a 'not available yet' text, so the input line keeps them instead of
// sending them as chat.
TEST_F(ChatCommandsTest, EachCommandIsRegisteredAndTheOthersWaitForTheirOwners) {
  for (const char* name : {"join", "room", "leave", "refresh", "goto", "invite", "ignore", "bud", "list", "replace",
                           "ping", "roll", "rumor", "rumour", "gossip", "login", "logout", "id", "useragent", "pkt",
                           "codepage", "host", "ipaddr", "knock", "unbud", "blend", "save", "view",
                           "resolve", "fasthost"})
    EXPECT_TRUE(table_.Registered(name)) << name;
  for (const char* name : {"follow", "who", "scan"}) {
    EXPECT_FALSE(table_.Registered(name)) << name;
    const std::string line = std::string("/") + name;
    const CommandVerdict verdict = table_.Interpret(RoutedLine{line, LineSource::Typed, {}, ""});
    EXPECT_EQ(verdict.kind, CommandVerdict::Kind::Kept);
    EXPECT_EQ(verdict.text, "*** " + line + " is not available yet");
  }
}

// The ping period is saved at once, the timer restarts, and a connected
// window pings at once.
TEST_F(ChatCommandsTest, PingSavesThePeriodAndPingsOnTheWire) {
  ConnectedServer server(display_.Window());
  // Worked numbers: '/ping 0' falls back to 13 minutes (780000 ms). The huge argument saturates to
  // 2147483647 and ends up as 35791 minutes. That is the largest count whose milliseconds (35791 ×
  // 60000 = 2147460000) stay under 2147483647. '/PING' shows that command names are matched
  // without regard to case.
  const Case cases[] = {
      {"/ping 5", true, "*** Will Ping every 5 minutes while connected."},
      {"/ping 0", true, "*** Will Ping every 13 minutes while connected."},
      {"/ping 99999999999999999999", true, "*** Will Ping every 35791 minutes while connected."},
      {"/ping", false, "*** Ping is currently set to 35791 Minutes."},
      {"/ping soon", false, "usage: /ping minutes"},
      {"/noping", true, "*** Ping timer disabled."},
      {"/PING 7", true, "*** Will Ping every 7 minutes while connected."},
  };
  for (const Case& c : cases) Run(c);
  EXPECT_EQ(App().options.PingMinutes.load(), 7);
  EXPECT_TRUE(Saved("PingMinutes=0x7"));
  // Five timer restarts for the five lines that are done. '/noping' restarts the timer with 0,
  // while '/ping' alone and '/ping soon' touch no timer.
  EXPECT_EQ(opened_, (std::vector<std::string>{"ping timer 300000", "ping timer 780000", "ping timer 2147460000",
                                               "ping timer 0", "ping timer 420000"}));
  const std::string sent = server.SentAtClose();
  size_t pings = 0;
  // Counts every occurrence of the empty 0x62 packet. Each search resumes one byte after the last
  // match.
  for (size_t at = sent.find(ClientYcht(0x62, "")); at != std::string::npos; at = sent.find(ClientYcht(0x62, ""), at + 1))
    ++pings;
  // Four such packets, one for each line that set a period ('/ping 5', '/ping 0', the huge value
  // and '/PING 7'). '/noping' and the refused lines send none.
  EXPECT_EQ(pings, 4u) << Hex(sent);
}

TEST_F(ChatCommandsTest, PingWithoutAConnectionOnlySavesAndRestartsTheTimer) {
  Run({"/ping 5", true, "*** Will Ping every 5 minutes while connected."});
  EXPECT_TRUE(Saved("PingMinutes=0x5"));
  EXPECT_EQ(opened_, std::vector<std::string>{"ping timer 300000"});
}

// The ignore list changes and is saved at once; the ignored user's lines are
// hidden.
TEST_F(ChatCommandsTest, IgnoreHidesTheUserAndSavesTheList) {
  // A fixed test clock. Its second value is the wall time in seconds from which the saved ignore
  // expiry is computed below.
  platform::TestClock clock{100000, 1765541040};
  platform::SetTestClock(&clock);
  const std::string longName(33, 'x');
  // '/ignore flash soon' takes a non-numeric day count and is still done. '99999999' days is
  // capped at 9999. A 33-character name is refused. '/ignore' alone opens the ignore dialog.
  const Case cases[] = {
      {"/ignore spammer", true, "spammer will be ignored for 7 days."},
      {"/ignore spammer", true, "spammer is ignored already."},
      {"/ignore pest 3", true, "pest will be ignored for 3 days."},
      {"/ignore flash soon", true, "flash will be ignored for "},
      {"/ignore crowd 99999999", true, "crowd will be ignored for 9999 days"},
      {"/ignore " + longName, false, "usage: /ignore name [days]"},
      {"/ignore", true, ""},
      {"/noignore pest", true, "pest was yanked back from iggyland."},
      {"/noignore nobody", true, "nobody is lost in iggyland."},
      {"/noignore", false, "usage: /noignore name"},
  };
  for (const Case& c : cases) Run(c);
  // The clock is reset before the checks, so a failed expectation cannot leave it installed for
  // later tests.
  platform::SetTestClock(nullptr);
  EXPECT_EQ(opened_, std::vector<std::string>{"ignore dialog"});
  EXPECT_TRUE(graph().filters.IsIgnored("spammer"));
  EXPECT_FALSE(graph().filters.IsIgnored("pest"));
  EXPECT_FALSE(graph().filters.IsIgnored(longName));
  // Saved at once: seven days, this session only (0 days), 9999 days.
  EXPECT_TRUE(Saved(",0x" + [] { char b[9]; snprintf(b, 9, "%08x", 1765541040u + 7 * 86400u); return std::string(b); }()));
  EXPECT_TRUE(Saved("=flash,0x"));
  EXPECT_TRUE(Saved("=crowd,0x"));
  // Removing 'pest' also removes its entry from the settings file.
  EXPECT_FALSE(Saved("=pest,"));

  display_.Clear();
  // Room text from an ignored user reaches the client and must add nothing to the display.
  client().RoomText(From(kCategoryText), RoomTextEvent{"spammer", "Chat Central:1", "buy my stuff", "", false});
  EXPECT_EQ(display_.Text(), "");
}

// Joins go through the room joins (the wanted room), leaving empties the room,
// and the user requests reach the wire.
TEST_F(ChatCommandsTest, RoomCommandsReachTheWire) {
  ConnectedServer server(display_.Window());
  model().users.EnterRoom({{"amy"}, {"Tester"}});
  // One character over the join limit. The handler must refuse it, and the wire check below
  // confirms that it was never sent.
  const std::string longRoom(kMaxJoinText + 1, 'r');
  // '/join' with no room asks for one through the window. '/roll' without a count sends 'roll 1'.
  // '/refresh' after '/leave' is kept because no room is current.
  const Case cases[] = {
      {"/join Linux", true, ""},
      {"/room Perl::1600326593", true, ""},
      {"/join " + longRoom, false, "usage: /join room"},
      {"/join", true, ""},
      {"/goto amy", true, ""},
      {"/goto", false, "usage: /goto name"},
      {"/invite amy", true, ""},
      {"/nogoto", false, "*** /nogoto is not available yet"},
      {"/roll", true, ""},
      {"/roll 2", true, ""},
      {"/rumor hi", true, ""},
      {"/rumor", false, "usage: /rumor text"},
      {"/refresh", true, ""},
      {"/leave", true, ""},
      {"/refresh", false, "(you are not in any room)"},
  };
  for (const Case& c : cases) Run(c);
  // The room question, from the bare '/join', is the only window call in this test.
  EXPECT_EQ(opened_, std::vector<std::string>{"room question"});
  EXPECT_EQ(CurrentRoom(), "");
  EXPECT_EQ(model().room.Wanted(), "");
  EXPECT_EQ(model().users.Count(), 0);
  EXPECT_TRUE(graph().modes.rumor.load()) << "a rumor turns the rumor display on";

  const std::string sent = server.SentAtClose();
  // Each expected packet must appear somewhere in what the client sent. The test checks that they
  // were sent, not their order. The current room shows up under both 0x11 and 0x12.
  for (const std::string& packet :
       {ClientYcht(0x11, "Linux"), ClientYcht(0x11, "Perl::1600326593"), ClientYcht(0x25, "amy"),
        ClientYcht(0x17, "amy"), ClientYcht(0x71, "roll 1"), ClientYcht(0x71, "roll 2"),
        ClientYcht(0x80, Bytes("41 C0 80 30 86 96")), ClientYcht(0x11, "Chat Central:1"),
        ClientYcht(0x12, "Chat Central:1")})
    EXPECT_NE(sent.find(packet), std::string::npos) << Hex(packet) << "\nin " << Hex(sent);
  EXPECT_EQ(sent.find(ClientYcht(0x11, std::string(kMaxJoinText + 1, 'r'))), std::string::npos);
}

// The code page is checked against the system's, saved and in force at once.
TEST_F(ChatCommandsTest, CodePageIsCheckedSavedAndInForce) {
  const char* kTail = " (use  /nocodepage  to disable codepage translation)";
  // '/codepage 4242' is run three times to check three parts of one message: the list of installed
  // code pages, an entry in it, and the list of supported ones. The oversized number saturates and
  // is reported as 2147483647.
  const Case cases[] = {
      {"/codepage 1251", true, std::string("*** codepage: 1251 (was 0)") + kTail},
      {"/codepage 4242", false, "*** codepage: 4242 is not one of the INSTALLED codepages: ["},
      {"/codepage 4242", false, "[1251] Cyrillic, "},
      {"/codepage 4242", false, "*** codepage: 4242 is not one of the SUPPORTED codepages: [437] OEM United States, "},
      {"/codepage 99999999999999", false, "*** codepage: 2147483647 is not one of the INSTALLED"},
      {"/codepage", true, std::string("*** codepage: 1252 (was 1251)") + kTail},
      {"/nocodepage", true, std::string("*** codepage: 0 (was 1252)") + kTail},
      {"/codepage 65001", true, std::string("*** codepage: 65001 (was 0)") + kTail},
  };
  for (const Case& c : cases) Run(c);
  // The setting is saved as two keys: whether translation is on, and which code page to use.
  EXPECT_EQ(App().codePage.load(), 65001u);
  EXPECT_EQ(ReadIniInt("Options", "UseCodePage", -1), 1);
  EXPECT_EQ(ReadIniInt("Options", "CodePage", -1), 65001);
  // Turning translation off stores UseCodePage=0. The code page in force then falls back to the
  // system's ANSI code page rather than to 0.
  Run({"/nocodepage", true, ""});
  EXPECT_EQ(App().codePage.load(), platform::AnsiCodePage()) << "translation off reads the system's code page";
  EXPECT_EQ(ReadIniInt("Options", "UseCodePage", -1), 0);
}

// The forced address and the host number are saved and read again on a
// worker, which tells the outcome in the display.
TEST_F(ChatCommandsTest, AddressCommandsForceAndChooseTheToldAddress) {
  // The forced address is resolved and reported on a worker, so each step waits for its display
  // text instead of checking at once.
  SocketLibraryForTest sockets;
  const std::string port = std::to_string(HttpServerPort());
  const auto runAndWait = [this](const std::string& line, bool done, const std::string& shown) {
    RunAndWait(line, done, shown);
  };
  runAndWait("/ipaddr", true, "*** Forced IpAddr is off");
  runAndWait("/ipaddr 10.20.30.42", true, "*** Forced IpAddr is 10.20.30.42:" + port);
  EXPECT_EQ(LocalAddress().text, "10.20.30.42");
  EXPECT_EQ(ReadIniInt("Options", "IpAddr", 0), 0x2A1E140A);
  runAndWait("/ipaddr localhost", true, "*** Forced IpAddr is 127.0.0.1:" + port);
  runAndWait("/ipaddr no.such.host.invalid", true,
             "*** Forced IpAddr: no address found for 'no.such.host.invalid'; it stays as it was");
  EXPECT_EQ(LocalAddress().text, "127.0.0.1");
  runAndWait("/ipaddr two words", false, "usage: /ipaddr address");
  // The 'no' form takes no argument, so the line is kept and the setting stays forced.
  runAndWait("/noipaddr 1.2.3.4", false, "*** The '/noipaddr' cmd does not accept '1.2.3.4' as an argument.");
  runAndWait("/noipaddr", true, "*** Forced IpAddr is off");
  EXPECT_EQ(ReadIniInt("Options", "IpAddr", -1), 0);

  runAndWait("/host 1", true, "Host 1 is '");
  EXPECT_EQ(ReadIniInt("Options", "HostNum", -1), 1);
  // A negative host number does not change the setting. The report still names host 1 together
  // with the current local address.
  runAndWait("/host -2", true, "Host 1 is '" + LocalAddress().text + "' Http is '(server is off)'");
  runAndWait("/nohost", true, "Host 0 is '");
  EXPECT_EQ(ReadIniInt("Options", "HostNum", -1), 0);
}

// Names are looked up on a worker: a name given, or the host of each item
// of ResolveIP in turn.
TEST_F(ChatCommandsTest, ResolveReportsTheAddressesOfANameOrOfTheHostPatterns) {
  SocketLibraryForTest sockets;
  // A numeric address resolves to itself. The trailing '\r\n' in the expected text checks that the
  // line ends right after the address.
  const Case cases[] = {
      {"/resolve localhost", true, "*** Resolve 'localhost' -> 127.0.0.1"},
      {"/resolve 10.1.2.3", true, "*** Resolve '10.1.2.3' -> 10.1.2.3\r\n"},
      {"/resolve nohost.invalid", true, "*** Resolve 'nohost.invalid' -> (hostnotfound)"},
      {"/resolve two words", false, "usage: /resolve name"},
  };
  for (const Case& c : cases) RunAndWait(c.line, c.done, c.shown);

  // Four items: three whose host is in parentheses are looked up in list order, and 'no pattern'
  // has none. It is skipped and never reported.
  App().resolveIP = "(localhost),http://(*.invalid)/x,no pattern,(10.0.0.9)";
  // Waiting for the last item's line is enough, because items are reported in turn. The order of
  // all three is then checked on the full display text.
  RunAndWait("/resolve", true, "*** Resolve '(10.0.0.9)' -> 10.0.0.9");
  const std::string shown = display_.Text();
  const size_t first = shown.find("*** Resolve '(localhost)' -> 127.0.0.1");
  const size_t second = shown.find("*** Resolve 'http://(*.invalid)/x' -> (hostnotfound)");
  EXPECT_LT(first, second) << shown;
  EXPECT_LT(second, shown.find("*** Resolve '(10.0.0.9)'")) << shown;
  EXPECT_EQ(shown.find("no pattern"), std::string::npos) << shown;

  App().resolveIP = "";
  RunAndWait("/resolve", true, "*** No host patterns in ResolveIP; use /resolve name");
}

// The chat servers are measured one after the other on a worker: the
// configured one (a loopback server that answers the probe once the test
// lets it) and the service's own, which cannot be reached here. The fastest
// is saved at once; a proxy or a run still going refuses the command.
TEST_F(ChatCommandsTest, FastHostMeasuresTheServersAndSavesTheFastest) {
  SocketLibraryForTest sockets;
  std::atomic<bool> answer{false};
  // The loopback chat server reads the 20-byte probe, then holds its reply until the test sets
  // `answer`. This keeps the first run busy while a second '/fasthost' is tried.
  TestTcpServer server([&answer](TestTcpServer::Peer& peer) {
    peer.Read(20);
    WaitUntil([&answer] { return answer.load(); });
    peer.Send("ok");
    peer.WaitForClose();
  });
  ASSERT_TRUE(server.Listening());
  const std::string port = std::to_string(server.Port());
  App().chatServer = "127.0.0.1";
  App().options.Port = server.Port();  // above 8000: the YCHT servers
  // Either proxy setting, socks or HTTP, makes the command refuse, since a measurement would not
  // reach the servers directly.
  App().proxy.sockEnab = 4;
  Run({"/fasthost", false, kFastHostProxyRefusal});
  App().proxy.sockEnab = 0;
  App().proxy.httpEnab = 1;
  Run({"/fasthost", false, kFastHostProxyRefusal});
  App().proxy.httpEnab = 0;

  display_.Clear();
  // The first run starts on a worker. The second, made while the first still waits for the probe
  // reply, is refused with the busy text.
  EXPECT_TRUE(Done("/fasthost"));
  EXPECT_FALSE(Done("/fasthost"));
  answer = true;
  WaitShown("*** Fastest host: 127.0.0.1:" + port + " (");
  const std::string shown = display_.Text();
  EXPECT_NE(shown.find(kFastHostBusy), std::string::npos) << shown;
  EXPECT_NE(shown.find("*** 127.0.0.1:" + port + " answered in "), std::string::npos) << shown;
  // The service's own hosts are probed on the configured port and cannot be reached here. Each
  // must be reported as not answering, after the configured server's answer.
  for (const char* host : service::kYchtChatHosts)
    EXPECT_NE(shown.find("*** " + std::string(host) + ":" + port + " did not answer"), std::string::npos) << host;
  EXPECT_LT(shown.find("answered in"), shown.find("did not answer")) << "the configured server first";
  EXPECT_NE(shown.find(" ms), used from the next connection"), std::string::npos) << shown;
  // The fastest server and its port are written to the settings at once.
  EXPECT_EQ(ReadIniString("Options", "Serv", ""), "127.0.0.1");
  EXPECT_EQ(ReadIniInt("Options", "Port", 0), server.Port());

  // Once the first run has ended, a new run is accepted. Its result names the host spelled as
  // configured.
  App().chatServer = "localhost";  // a run that has ended leaves the command free
  RunAndWait("/fasthost", true, "*** Fastest host: localhost:" + port + " (");
  EXPECT_EQ(ReadIniString("Options", "Serv", ""), "localhost");
}

// A raw packet: the code in hexadecimal, the payload with its escapes decoded.
TEST_F(ChatCommandsTest, PktSendsARawPacket) {
  ConnectedServer server(display_.Window());
  // The code is hexadecimal, with or without '0x'. The payload is the rest of the line, spaces
  // included, with '\t', octal escapes such as '\001', and '\\' decoded. A missing or empty
  // payload, non-hex text, a code above 0xFF ('12345') or a bare '0x' keeps the line.
  const Case cases[] = {
      {"/pkt 62 hello", true, ""},
      {"/pkt 0x41 a\\tb\\001\\\\", true, ""},
      {"/pkt ff x y", true, ""},
      {"/pkt 41", false, "usage: /pkt hex-code text"},
      {"/pkt 41 ", false, "usage: /pkt hex-code text"},
      {"/pkt", false, "usage: /pkt hex-code text"},
      {"/pkt zz text", false, "usage: /pkt hex-code text"},
      {"/pkt 12345 text", false, "usage: /pkt hex-code text"},
      {"/pkt 0x text", false, "usage: /pkt hex-code text"},
  };
  for (const Case& c : cases) Run(c);
  const std::string sent = server.SentAtClose();
  for (const std::string& packet :
       {ClientYcht(0x62, "hello"), ClientYcht(0x41, std::string("a\tb\x01\\")), ClientYcht(0xFF, "x y")})
    EXPECT_NE(sent.find(packet), std::string::npos) << Hex(packet) << "\nin " << Hex(sent);
  // The refused '/pkt 41' lines must not have sent an empty 0x41 packet.
  EXPECT_EQ(sent.find(ClientYcht(0x41, "")), std::string::npos) << "a refused line sends nothing";
}

// Room names compare without regard to case. A room number is compared only when both sides give
// one. A trailing '::id' is ignored. A prefix does not match, and an empty name on either side
// never matches.
TEST(RoomKnock, TheSameRoomByTextOrByName) {
  const struct {
    const char* asked;
    const char* current;
    bool same;
  } rows[] = {
      {"Linux", "Linux:1", true},           {"linux:1", "Linux:1", true},
      {"Linux:1", "Linux:2", false},        {"Lin", "Linux:1", false},
      {"Linux::123", "Linux:1", true},      {"Perl", "Perl:3::1600326593", true},
      {"Room 2:1", "Room 2:1", true},       {"Room 2", "Room 2:1", true},
      {"", "Linux:1", false},               {"Linux", "", false},
      {"\xE4rger", "\xC4RGER:1", true},  // umlauts fold
  };
  for (const auto& row : rows) EXPECT_EQ(IsSameRoom(row.asked, row.current), row.same) << row.asked << " / " << row.current;
}

// A knock asks for the room at once and on every tick of its timer until the
// user is in it; /noknock stops it.
TEST_F(ChatCommandsTest, KnockAsksAgainUntilTheRoomIsEntered) {
  ConnectedServer server(display_.Window());
  // Names longer than 64 characters are refused. Knocking on the room the user is already in only
  // reports it. '/noknock' with no knock running still counts as done.
  const Case cases[] = {
      {"/knock Chat Central", true, "*** You are already IN 'Chat Central'"},
      {"/knock " + std::string(65, 'r'), false, "*** Room name too long"},
      {"/noknock", true, "*** You are not knocking on any door"},
      {"/knock Linux", true, "Knocking on 'Linux's door (use /noknock to stop)"},
  };
  for (const Case& c : cases) Run(c);
  // Each tick while knocking returns true and asks for the room again.
  EXPECT_TRUE(graph().KnockTick());
  EXPECT_TRUE(graph().KnockTick());
  SetCurrentRoom("Linux:1");
  // Once the current room matches the knocked room, the tick returns false and knocking stops, so
  // later ticks also return false.
  EXPECT_FALSE(graph().KnockTick()) << "in the room: the knock ends";
  EXPECT_FALSE(graph().knock.Knocking());
  EXPECT_FALSE(graph().KnockTick());
  Run({"/knock", true, "*** You are already IN 'Linux"});  // the room last asked for

  Run({"/knock Perl", true, "Knocking on 'Perl's door"});
  Run({"/noknock", true, "*** Stopped knocking on 'Perl's door"});
  EXPECT_FALSE(graph().KnockTick());
  // With no room wanted and none current, a bare '/knock' has nothing to knock on and keeps the
  // line.
  model().room.Want("");
  SetCurrentRoom("");
  Run({"/knock", false, "*** Who's there?"});
  // Four timer calls across the whole test: two starts at 5000 ms and two stops at 0.
  EXPECT_EQ(opened_, (std::vector<std::string>{"knock timer 0", "knock timer 5000", "knock timer 5000", "knock timer 0"}));

  const std::string sent = server.SentAtClose();
  size_t joins = 0;
  for (size_t at = sent.find(ClientYcht(0x11, "Linux")); at != std::string::npos;
       at = sent.find(ClientYcht(0x11, "Linux"), at + 1))
    ++joins;
  // Three joins for 'Linux': one when the knock began and one on each of the two ticks that
  // returned true.
  EXPECT_EQ(joins, 3u) << "at once and on two ticks\n" << Hex(sent);
  EXPECT_NE(sent.find(ClientYcht(0x11, "Perl")), std::string::npos);
}

TEST_F(ChatCommandsTest, AJoinWithoutAConnectionStartsTheChatForTheRoom) {
  // The previous room is the one before the last entry.
  model().room.Enter("Chat Central:1", {"1600043", "7", "", "", ""});
  model().room.Enter("Linux:1", {"1600043", "7", "", "", ""});
  // With no connection, a join sets the wanted room and starts the chat through the window instead
  // of sending anything.
  Run({"/join %PREV%", true, ""});
  EXPECT_EQ(opened_, std::vector<std::string>{"chat started"});
  EXPECT_EQ(model().room.Wanted(), "Chat Central:1");
  Run({"/nojoin", true, ""});
  EXPECT_EQ(CurrentRoom(), "");
  EXPECT_EQ(model().room.Wanted(), "");
  // The wanted room is stored as typed, without a room number.
  Run({"/join Chat Central", true, ""});
  EXPECT_EQ(model().room.Wanted(), "Chat Central");
}

TEST_F(ChatCommandsTest, ReplaceDefinesAndDeletesAndSavesAtOnce) {
  // '<b>' is write protected, and '<hello>' may be changed but not deleted. A name with no value
  // opens the replace dialog for that name, and a bare '/replace' opens it with no name. A
  // 70-character name or a 600-character value is refused.
  const Case cases[] = {
      {"/replace <hi> hello there", true, ""},
      {"/replace <b> bold", false, "This write protected item may not be changed or deleted."},
      {"/noreplace <hello>", false, "This item may be changed but not deleted."},
      {"/replace <hello>", true, ""},
      {"/replace", true, ""},
      {"/replace <" + std::string(70, 'n') + "> x", false, "usage: /replace name value"},
      {"/replace <long> " + std::string(600, 'v'), false, "usage: /replace name value"},
      {"/replace <bye> see you", true, ""},
      {"/noreplace <bye>", true, ""},
  };
  for (const Case& c : cases) Run(c);
  EXPECT_EQ(opened_, (std::vector<std::string>{"replace dialog <hello>", "replace dialog "}));
  EXPECT_EQ(graph().replacements.Find("<hi>"), "hello there");
  EXPECT_FALSE(graph().replacements.Find("<bye>"));
  EXPECT_FALSE(graph().replacements.Find("<long>"));
  // Saving a change also stores 'Virgin=0'. The deleted '<bye>' leaves no trace of its value in
  // the file.
  EXPECT_TRUE(Saved("Virgin=0"));
  EXPECT_TRUE(Saved("hello there"));
  EXPECT_FALSE(Saved("see you"));
}

// Buddies are added and deleted in the buddy file at once and on the
// service's buddy form (YCHT); the user list is shown and hidden.
TEST_F(ChatCommandsTest, BuddyAndUserListCommands) {
  SocketLibraryForTest sockets;
  // A loopback form server that answers every request with 200. The account server key in the
  // settings points the buddy-form requests at it.
  TestTcpServer forms([](TestTcpServer::Peer& peer) {
    peer.ReadUntil("\r\n\r\n");
    peer.Send("HTTP/1.0 200 OK\r\n\r\nOK");
  });
  WriteIniString("Options", service::kAccountServerKey, ("127.0.0.1:" + std::to_string(forms.Port())).c_str());
  // A login cookie must be set before the form requests are sent.
  SetLoginCookie("Y=v=1");
  App().options.ShowUserList = 0;
  Run({"/bud amy", true, ""});
  EXPECT_TRUE(model().buddies.IsBuddy("amy"));
  // The buddy file keeps one numbered line for each buddy, ending in '\r\n'.
  EXPECT_NE(ReadFile(CompanionIniPath("buddy")).find("0=amy\r\n"), std::string::npos);
  ASSERT_TRUE(forms.WaitServed(1));
  // 'pal' comes from the account's own list in group 'Friends', so its delete request names that
  // group.
  model().buddies.AddAccountGroup("Friends:pal");  // a buddy of the account's list
  // The second '/nobud amy' finds no buddy and only reports it. '/noblend' is refused because the
  // blend command has no 'no' form.
  const Case cases[] = {
      {"/bud " + std::string(40, 'b'), false, "usage: /bud name"},
      {"/bud", true, ""},
      {"/nobud amy", true, ""},
      {"/nobud amy", true, "amy is not a buddy."},
      {"/nobud pal", true, ""},
      {"/list", true, ""},
      {"/nolist", true, ""},
      {"/blend", true, ""},
      {"/noblend", false, "*** The 'no' modifier is not valid with this command."},
  };
  for (const Case& c : cases) Run(c);
  EXPECT_FALSE(model().buddies.IsBuddy("amy"));
  EXPECT_EQ(ReadFile(CompanionIniPath("buddy")).find("amy"), std::string::npos);
  ASSERT_TRUE(forms.WaitServed(2));
  const std::vector<std::string> requests = forms.Transcripts();
  // The first request adds amy to the default group. The second deletes pal from 'Friends'.
  EXPECT_NE(requests[0].find("/config/set_buddygrp?.src=&.bg=Corvelle&.bdl=amy&.add=+Add+Friend"), std::string::npos)
      << requests[0];
  EXPECT_NE(requests[1].find("/config/set_buddygrp?.done=&.cmd=d&.src=&.bg=Friends&.bdl=pal&confirm=1"),
            std::string::npos)
      << requests[1];
  EXPECT_EQ(opened_, (std::vector<std::string>{"buddy window", "user list shown", "user list hidden", "blender"}));
}

// /save and /view name files beside the settings file (absolute names stay),
// /save adds ".cvt" to a name without a type, a missing transcript is not
// opened and a save that failed keeps the line.
TEST_F(ChatCommandsTest, TranscriptCommandsNameTheirFilesBesideTheSettings) {
  // The settings folder, keeping its trailing separator. Relative transcript names are joined to
  // it.
  const std::string folder = IniPath().substr(0, IniPath().find_last_of("\\/") + 1);
  ASSERT_FALSE(folder.empty());
  ASSERT_TRUE(platform::WriteFileAtomic(folder + "old chat.txt", "text"));
  // '/save' and '/view' with no name pass an empty name to the window. Trailing spaces are
  // trimmed. A name with a type keeps it, and one without gets '.cvt'. A save the window reports
  // as failed keeps the line. A missing transcript is reported and never passed to the viewer.
  const Case cases[] = {
      {"/save", true, ""},
      {"/save evening", true, ""},
      {"/save notes.txt  ", true, ""},
      {"/save /elsewhere/x.rtf", true, ""},
      {"/save unwritable", false, ""},
      {"/view", true, ""},
      {"/view old chat.txt", true, ""},
      {"/view missing.cvt", false, "*** No transcript '" + folder + "missing.cvt'"},
      {"/noview", true, ""},
  };
  for (const Case& c : cases) Run(c);
  viewerOpen_ = false;
  // Both '/noview' lines call the close callback. The message only depends on what the callback
  // returns.
  Run({"/noview", true, "*** The transcript viewer is not open."});
  EXPECT_EQ(opened_, (std::vector<std::string>{"save ", "save " + folder + "evening.cvt", "save " + folder + "notes.txt",
                                               "save /elsewhere/x.rtf", "save " + folder + "unwritable.cvt", "view ",
                                               "view " + folder + "old chat.txt", "viewer closed", "viewer closed"}));
}

// /unbud asks the service only: the user's own buddy list stays.
TEST_F(ChatCommandsTest, UnbudTakesTheUserOffTheServicesListOnly) {
  SocketLibraryForTest sockets;
  TestTcpServer forms([](TestTcpServer::Peer& peer) {
    peer.ReadUntil("\r\n\r\n");
    peer.Send("HTTP/1.0 200 OK\r\n\r\nOK");
  });
  WriteIniString("Options", service::kAccountServerKey, ("127.0.0.1:" + std::to_string(forms.Port())).c_str());
  // Without a login cookie the command refuses before it sends anything.
  Run({"/unbud pal", false, "*** /unbud needs a login"});
  SetLoginCookie("Y=v=1");
  model().buddies.AddAccountGroup("Friends:pal");
  // A name on the account's list is taken off its own group ('Friends'). An unknown name is taken
  // off the default group. Names of 33 characters are refused.
  const Case cases[] = {
      {"/unbud", false, "usage: /unbud name"},
      {"/unbud " + std::string(33, 'u'), false, "usage: /unbud name"},
      {"/unbud pal", true, "*** pal is taken off the service's buddy list (Friends)."},
      {"/unbud stranger", true, "*** stranger is taken off the service's buddy list (Corvelle)."},
  };
  for (const Case& c : cases) Run(c);
  EXPECT_TRUE(model().buddies.IsBuddy("pal")) << "the own list is left as it is";
  ASSERT_TRUE(forms.WaitServed(2));
  // Both requests are checked in one combined text, so their order does not matter.
  std::string requests;  // each on a worker of its own, in either order
  for (const std::string& request : forms.Transcripts()) requests += request;
  EXPECT_NE(requests.find(".cmd=d&.src=&.bg=Friends&.bdl=pal&confirm=1"), std::string::npos) << requests;
  EXPECT_NE(requests.find(".cmd=d&.src=&.bg=Corvelle&.bdl=stranger&confirm=1"), std::string::npos) << requests;
}

TEST_F(ChatCommandsTest, SwitchesAndClientSettingsAreSavedAtOnce) {
  const std::string longAgent(129, 'a');
  // '/gossip' switches the same rumor display flag that '/rumor' turns on, so '/gossip 0' leaves
  // it off. '/id' alone shows the legend. '/noid' sets the ID to 0 and clears the user list's
  // client-ID option.
  const Case cases[] = {
      {"/gossip", true, "*** gossip: ON (use /nogossip to turn it off)"},
      {"/gossip 0", true, "*** gossip: OFF (use /gossip to turn it on again)"},
      {"/id", true, "Legend: Cyan=Corvelle,"},
      {"/id 3", true, "Client ID set to 3"},
      {"/noid", true, "Client ID set to 0"},
      {"/useragent Browser/2.0 (test)", true, "*** User-Agent: Browser/2.0 (test)"},
      {"/useragent " + longAgent, false,
       "usage: /useragent text(max 128 chars) for HTTP header 'User-Agent: '"},
      {"/useragent bad\tagent", false, "usage: /useragent"},
      {"/nouseragent x", false, "*** The '/nouseragent' cmd does not accept 'x' as an argument."},
  };
  for (const Case& c : cases) Run(c);
  EXPECT_FALSE(graph().modes.rumor.load());
  EXPECT_EQ(App().options.ClientID.load(), 0);
  EXPECT_TRUE(Saved("ClientID=0x0"));
  EXPECT_FALSE(model().users.Options().clientId);
  EXPECT_EQ(App().userAgent.str(), "Browser/2.0 (test)");
  EXPECT_TRUE(Saved("UserAgent=Browser/2.0 (test)"));
  // The 'no' form without an argument restores and saves the default User-Agent.
  Run({"/nouseragent", true, "*** User-Agent: Mozilla/4.0 [en] (Corvelle)"});
  EXPECT_TRUE(Saved("UserAgent=Mozilla/4.0 [en] (Corvelle)"));
}

TEST_F(ChatCommandsTest, LogoutAndLoginNeedTheirState) {
  // Without a connection the line is kept with 'Not connected.'
  Run({"/logout", false, "*** Not connected."});
  {
    // The inner scope closes the server, so SentAtClose sees the empty 0x02 packet that the logout
    // sent.
    ConnectedServer server(display_.Window());
    Run({"/logout", true, ""});
    EXPECT_NE(server.SentAtClose().find(ClientYcht(0x02, "")), std::string::npos);
  }
}

}  // namespace

namespace {

// Decimal arguments end at the first non-digit and saturate instead of wrapping.
TEST(CommandArguments, DecimalArgumentsSaturate) {
  // Leading spaces are skipped and a sign may come first. Parsing stops at the first non-digit.
  // Text with no digit gives no value, and results past the int32 range clamp to its ends.
  const struct {
    const char* text;
    std::optional<int32_t> value;
  } rows[] = {
      {"5", 5},           {" 7 days", 7},   {"-2", -2},  {"+3", 3},
      {"12abc", 12},      {"abc", {}},      {"", {}},    {"-", {}},
      {"2147483647", 2147483647},           {"2147483648", 2147483647},
      {"99999999999999999999999", 2147483647},
      {"-2147483648", -2147483647 - 1},     {"-99999999999999999999", -2147483647 - 1},
  };
  // '-2147483647 - 1' is written that way because 2147483648 is not a valid int literal, so the
  // minimum cannot be spelled out directly.
  for (const auto& row : rows) EXPECT_EQ(DecimalArgument(row.text), row.value) << row.text;
}

}  // namespace
