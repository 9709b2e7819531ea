// The chat session against the local chat service: connect, start chatting
// (answering the challenge in YMSG), join, text, emote, thought, private
// message, away and back, ping, leave and logout, each request checked byte
// for byte in what the service received. with_chat_service.py starts the
// service around each test; run alone, these tests skip and say why.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "net/connection_slots.h"
#include "net/workers.h"
#include "platform/clock.h"
#include "protocol/challenge_response.h"
#include "protocol/requests.h"
#include "protocol/session_thread.h"
#include "protocol/socket_transport.h"
#include "session/program_graph.h"
#include "tests/integration/chat/service_control.h"
#include "tests/support/app_fixture.h"
#include "tests/support/chat_wire.h"
#include "tests/support/memory_display.h"
#include "tests/support/scripted_answers.h"
#include "tests/support/tcp_test_server.h"
#include "tests/support/test_surface.h"

namespace {

// Runs a real chat session against an external service driven through ServiceControl, a
// text-command channel whose records of packets in and out the tests query. SetUp gives the
// service a fresh Chat ID, builds the program graph and connection on the display's window,
// subscribes to session endings and catches posted question messages in a flag. TearDown first
// waits for the session and all workers to end, then undoes SetUp's steps. Each check takes a
// service mark, triggers one request, then waits for the matching record after that mark, so
// earlier packets of the same service cannot satisfy it.
constexpr int kWaitMs = 15000;

// An unset variable gives an empty string, so SetUp can test emptiness and atoi of an unset port
// yields 0.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Encodes a single key/value pair; expected YMSG payloads are built by concatenating these in the
// exact order the client must send them.
std::string Field(const std::string& key, const std::string& value) { return YmsgFields({{key, value}}); }
std::string Sep() { return std::string(kWireSeparator); }
// Four NUL bytes, passed as the status of expected YMSG packets that are not given their own
// status bytes.
const std::string kNoStatus(4, '\0');

class LiveChat : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, and the streamed text says how to
    // run the tests.
    ASSERT_FALSE(Env("CRV_CHAT_SERVICE").empty())
        << "run through tests/integration/chat/with_chat_service.py (ctest does)";
    library_ = std::make_unique<SocketLibraryForTest>();
    // The control port comes from the environment; atoi's int is narrowed to a 16-bit port.
    control_ = std::make_unique<ServiceControl>(static_cast<uint16_t>(std::atoi(Env("CRV_CHAT_CONTROL_PORT").c_str())));
    ASSERT_TRUE(control_->Connected());
    // A Chat ID of this run alone, so that no other session holds its mutex.
    name_ = "crv" + std::to_string(platform::UnixNow() % 1000000) + "t" + std::to_string(platform::TickMs() % 100000);
    // The service learns this Chat ID before anything connects; login and reply records are later
    // matched on client= with it.
    ASSERT_EQ(control_->Command("identity demo " + name_), "OK");
    // The graph is built on the test thread, which is therefore the thread that must answer the
    // session's posted questions.
    graph_ = ProgramGraph::Build(surface_.For(display_.Window()));
    // Deferred through optional because it needs graph_->client, which exists only after Build.
    connection_.emplace(ChatConnection{display_.Window(), transport_, session_, graph_->client});
    // ended_ is atomic because WaitUntil polls it in the tests and TearDown while this
    // subscription sets it.
    endings_ = graph_->client.moments().Subscribe([this](SessionEvent e) {
      if (e == SessionEvent::Ended) ended_ = true;
    });
    AttachConnectionSlots(display_.Window());
    // The session thread's questions are posted to the window, whose thread
    // (this one, which built the graph) asks them.
    platform::SetPostSink([this](platform::Window window, unsigned message, uintptr_t, intptr_t) {
      // Only the questions message for this window is claimed; returning false leaves any other
      // post unclaimed by this sink.
      if (window != display_.Window() || message != kNoticeQuestionsMessage) return false;
      // The flag is consumed in StartAndLogIn, which runs the pending questions on this thread.
      askPosted_ = true;
      return true;
    });
    // Baseline for TearDown, which expects the count unchanged, so only notices lost during this
    // test fail it.
    lostAtStart_ = LostNotices();
    SetChatName(name_);
    App().chatPassword = Env("CRV_CHAT_PASSWORD");
    App().cookie = Env("CRV_CHAT_COOKIE");
    // The configured server is the local service; the fallback test overrides it with an address
    // nobody listens on.
    App().chatServer = "127.0.0.1";
    session_.setAccountLogin(Env("CRV_CHAT_ACCOUNT"));
  }

  void TearDown() override {
    // A session that started and has not ended is closed through the window connection, and
    // TearDown then gives it kWaitMs to publish Ended.
    if (started_ && !ended_) {
      CloseWindowConnection(display_.Window());
      WaitUntil([this] { return ended_.load(); }, kWaitMs);
    }
    // The session thread still writes its last line after the end of the
    // session: the client it writes to must outlive the thread.
    WaitUntil([] { return RunningWorkers() == 0; }, kWaitMs);
    // Dropped before graph_ is reset, since the callback captures this and was subscribed on
    // graph_->client.
    endings_.Reset();
    platform::SetPostSink({});
    // Checked only after all workers stopped, so a late notice from the session thread is counted.
    EXPECT_EQ(LostNotices(), lostAtStart_) << "a notice of the network or protocol layer found no receiver";
    // connection_ goes before graph_ because it was built from graph_->client.
    connection_.reset();
    graph_.reset();
    DetachConnectionSlots(display_.Window());
    control_.reset();
    library_.reset();
    AppTest::TearDown();
  }

  void UsePort(const char* variable, bool v10 = false) {
    // An unset variable gives port 0. ymsgVersion10 is stored as 1 or 0, and RunYmsgSession builds
    // its expected bytes for the same version.
    App().options.Port = std::atoi(Env(variable).c_str());
    App().ymsgVersion10 = v10 ? 1 : 0;
  }

  // fallback lists hosts handed to the session besides the configured server; only the fallback
  // test passes any.
  ChatSessionSetup SessionSetup(std::vector<std::string> fallback = {}) {
    ChatSessionSetup setup;
    setup.window = display_.Window();
    setup.session = &session_;
    setup.events = &graph_->client;
    setup.fallbackHosts = std::move(fallback);
    return setup;
  }

  // Starts the session and waits until the service has logged the Chat ID in,
  // asking the session's questions meanwhile, as the window does.
  void StartAndLogIn(std::vector<std::string> fallback = {}) {
    // Marked before StartChat, so the login record must come from this start.
    mark_ = control_->Mark();
    ASSERT_EQ(StartChat(SessionSetup(std::move(fallback))), StartChatResult::Started);
    started_ = true;
    ASSERT_TRUE(WaitUntil(
        [this] {
          // exchange(false) reads and clears the flag in one step, so a question posted during
          // AskPending sets it again and is asked on a later poll instead of being lost.
          if (askPosted_.exchange(false)) graph_->notices.AskPending();
          // Each poll waits at most 50 ms for the login record, so questions posted meanwhile are
          // answered between polls.
          return control_->Wait(50, "kind=login client=" + name_ + Since()) != "";
        },
        kWaitMs))
        << ::testing::PrintToString(display_.Lines());
  }

  // Appended to every query so that records before mark_ are ignored.
  std::string Since() const { return " since=" + std::to_string(mark_); }

  // The bytes of the next packet of `service` the service received since the mark.
  std::string Received(const std::string& proto, int service) {
    // A missing record comes back empty; the EXPECT below reports it, and RecordBytes is still
    // called with the empty string.
    std::string record = control_->Wait(kWaitMs, "dir=in kind=packet proto=" + proto + " service=" +
                                                     std::to_string(service) + Since());
    EXPECT_NE(record, "") << "no packet " << service << " arrived";
    return RecordBytes(record);
  }

  // Sends through `request` and expects the service to receive exactly `expected`.
  template <typename Request>
  void ExpectSent(const char* what, const std::string& proto, int service, Request request, const std::string& expected) {
    SCOPED_TRACE(what);
    mark_ = control_->Mark();
    // The request helper's result must be positive; its value is not otherwise checked.
    EXPECT_GT(request(), 0);
    // Comparing hex strings makes a mismatch print readable bytes, including NULs and separators.
    EXPECT_EQ(Hex(Received(proto, service)), Hex(expected));
  }

  void WaitForEnd() {
    EXPECT_TRUE(WaitUntil([this] { return ended_.load(); }, kWaitMs)) << "the session thread did not end";
  }

  bool DisplayHas(const std::string& prefix) const {
    // rfind(prefix, 0) only tests position 0, so "ChatStart..." matches any line that begins with
    // it.
    for (const std::string& line : display_.Lines())
      if (line.rfind(prefix, 0) == 0) return true;
    return false;
  }

  void RunYmsgSession(bool v10);

  std::unique_ptr<SocketLibraryForTest> library_;
  std::unique_ptr<ServiceControl> control_;
  MemoryDisplay display_;
  TestSurface surface_;
  std::shared_ptr<ProgramGraph> graph_;
  std::atomic<bool> askPosted_{false};
  uint64_t lostAtStart_ = 0;
  Publisher<SessionEvent>::Subscription endings_;
  // Declared after display_ because its initializer reads display_.Window(), and members are
  // initialized in declaration order.
  SocketTransport transport_{display_.Window()};
  ChatSession session_;
  std::optional<ChatConnection> connection_;
  std::string name_;
  // The service's record position; every query built with Since() starts after it.
  int mark_ = 0;
  // Gates TearDown's close, so a test that never called StartChat does not wait for an end.
  bool started_ = false;
  std::atomic<bool> ended_{false};
};

TEST_F(LiveChat, YchtSession) {
  UsePort("CRV_CHAT_YCHT_PORT");
  ScriptedAnswers answers({platform::Answer::Yes});  // 127.0.0.1 is outside the service's domain
  StartAndLogIn();
  // Exactly one question was asked, titled with the server address.
  EXPECT_EQ(answers.Titles(), std::vector<std::string>{"127.0.0.1"});
  // The first YCHT packet carries the Chat ID and the cookie joined by \x01.
  EXPECT_EQ(Hex(Received("ycht", 0x01)), Hex(ClientYcht(0x01, name_ + "\x01" + Env("CRV_CHAT_COOKIE"))));
  const std::string room = "Chat Central:1";
  ExpectSent("join", "ycht", 0x11, [&] { return JoinRoom(*connection_, room); }, ClientYcht(0x11, room));
  // Waits for the service's own 0x11 reply to this client, so the text that follows goes to a room
  // already entered.
  ASSERT_NE(control_->Wait(kWaitMs, "dir=out proto=ycht service=0x11 client=" + name_ + Since()), "");
  ExpectSent("text", "ycht", 0x41, [&] { return SendText(*connection_, room, "hello from corvelle"); },
             ClientYcht(0x41, room + "\x01" "hello from corvelle<font CRVL ~>"));
  ExpectSent("emote", "ycht", 0x41, [&] { return SendEmote(*connection_, room, "waves"); },
             ClientYcht(0x41, room + "\x01" "waves<font CRVL ~>"));
  // The caller passes only "hmm"; the client wraps it in ". o O ( ... )" with escape sequences
  // before adding the suffix.
  ExpectSent("thought", "ycht", 0x41, [&] { return SendThought(*connection_, room, "hmm"); },
             ClientYcht(0x41, room + "\x01" ". o O ( \x1B[*mhmm\x1B[%m )<font CRVL ~>"));
  ExpectSent("private message", "ycht", 0x45,
             [&] { return SendPrivateMessage(*connection_, name_, "sunny_dee", "psst"); },
             ClientYcht(0x45, name_ + "\x01" "sunny_dee\x01" "psst"));
  // Away fields are joined by kWireSeparator, not \x01; going back sends "0" and an empty message,
  // leaving a trailing separator.
  ExpectSent("away", "ycht", 0x21, [&] { return SendAway(*connection_, room, "10", "out to lunch"); },
             ClientYcht(0x21, room + Sep() + "10" + Sep() + "out to lunch"));
  ExpectSent("back", "ycht", 0x21, [&] { return SendAway(*connection_, room, "0", ""); },
             ClientYcht(0x21, room + Sep() + "0" + Sep()));
  ExpectSent("ping", "ycht", 0x62, [&] { return PingServer(*connection_); }, ClientYcht(0x62, ""));
  ExpectSent("leave", "ycht", 0x12, [&] { return LeaveRoom(*connection_, room); }, ClientYcht(0x12, room));
  ExpectSent("logout", "ycht", 0x02, [&] { return StopChatting(*connection_, name_); }, ClientYcht(0x02, ""));
  WaitForEnd();
  // The service relays room text back to its sender: it came through the reader, the dispatcher and
  // the markup, which draws the word " corvelle" as the program's name.
  EXPECT_TRUE(DisplayHas(name_ + " : hello from Corvelle")) << ::testing::PrintToString(display_.Lines());
  EXPECT_TRUE(DisplayHas("ChatStart..."));
  EXPECT_TRUE(DisplayHas("(please be patient while Yahoo processes your login request)"));
  // Counts warnings the service logged over the whole run, not just since the mark; the records
  // are printed to show which.
  EXPECT_EQ(control_->Count("kind=warning"), 0) << control_->Command("records kind=warning");
}

void LiveChat::RunYmsgSession(bool v10) {
  UsePort("CRV_CHAT_YMSG_PORT", v10);
  ScriptedAnswers answers({platform::Answer::Yes});
  StartAndLogIn();
  const std::string account = Env("CRV_CHAT_ACCOUNT");
  // The first YMSG request, 87, goes out before the service has sent any session identifier and
  // carries only the account login.
  EXPECT_EQ(Hex(Received("ymsg", 87)), Hex(ClientYmsg(v10, 87, kNoStatus, kNoStatus.substr(0, 4), Field("1", account))));
  // The challenge and the session identifier the service chose.
  std::string challengeRecord = control_->Wait(kWaitMs, "dir=out proto=ymsg service=87" + Since());
  // Bytes 16 to 19 of the service's 87 reply are kept as the session; every later expected packet
  // embeds them.
  std::string session = RecordBytes(challengeRecord).substr(16, 4);
  // The challenge is read from the service's own record and answered with ComputeChallengeAnswer
  // from the Chat ID and password, so the 84 packet can be predicted byte for byte.
  std::string challenge = RecordString(control_->Wait(kWaitMs, "kind=challenge" + Since()), "challenge");
  ChallengeAnswer answer = ComputeChallengeAnswer(name_, Env("CRV_CHAT_PASSWORD"), challenge);
  // The version changes the status bytes and adds key 135 to the login.
  EXPECT_EQ(Hex(Received("ymsg", 84)),
            Hex(ClientYmsg(v10, 84, v10 ? "\x5A\x55\xAA\x55" : kNoStatus, session,
                           Field("0", name_) + Field("6", answer.first) + Field("96", answer.second) + Field("2", "1") +
                               Field("1", name_) + (v10 ? Field("135", "5, 5, 0, 1214") : ""))));
  const std::string room = "Chat Central:1";
  // Builds an expected packet carrying the session; status defaults to kNoStatus.
  auto ymsg = [&](uint16_t service, const std::string& payload, const std::string& status = kNoStatus) {
    return ClientYmsg(v10, service, status, session, payload);
  };
  ExpectSent("join", "ymsg", 152, [&] { return JoinRoom(*connection_, room); },
             ymsg(152, Field("1", name_) + Field("104", room)));
  ASSERT_NE(control_->Wait(kWaitMs, "dir=out proto=ymsg service=152 client=" + name_ + Since()), "");
  for (const auto& [what, kind] : {std::pair{"text", "1"}, std::pair{"emote", "2"}, std::pair{"thought", "3"}}) {
    // Copied into a std::string so the comparisons below compare text rather than the pointers the
    // pairs hold.
    const std::string mode = kind;
    // Mode 3 expects the wrapped thought of "hmm"; modes 1 and 2 expect "hello in mode N" exactly
    // as sent.
    std::string text = mode == "3" ? ". o O ( \x1B[*mhmm\x1B[%m )" : std::string("hello in mode ") + mode;
    ExpectSent(what, "ymsg", 168,
               [&] {
                 if (mode == "1") return SendText(*connection_, room, text);
                 if (mode == "2") return SendEmote(*connection_, room, text);
                 // Only the bare word is sent; field 117 of the expected packet checks that the
                 // client did the wrapping.
                 return SendThought(*connection_, room, "hmm");
               },
               ymsg(168, Field("1", name_) + Field("104", room) + Field("117", text + "<font CRVL ~>") + Field("124", mode)));
  }
  ExpectSent("private message", "ymsg", 6, [&] { return SendPrivateMessage(*connection_, name_, "sunny_dee", "psst"); },
             ymsg(6, Field("1", name_) + Field("5", "sunny_dee") + Field("14", "psst"), "\x5A\x55\xAA\x2E"));
  ExpectSent("away", "ymsg", 3, [&] { return SendAway(*connection_, room, "10", "out to lunch"); },
             ymsg(3, Field("10", "99") + Field("19", "out to lunch") + Field("47", "1")));
  ExpectSent("back", "ymsg", 3, [&] { return SendAway(*connection_, room, "0", ""); },
             ymsg(3, Field("10", "0") + Field("47", "0")));
  // The ping's fields differ by version: v10 sends the Chat ID and the account, v9 only the Chat
  // ID.
  ExpectSent("ping", "ymsg", 161, [&] { return PingServer(*connection_); },
             ymsg(161, v10 ? Field("109", name_) + Field("0", account) : Field("0", name_)));
  // One mark covers both logout packets, 160 and 2; each query filters by service, so their
  // relative order is not checked.
  mark_ = control_->Mark();
  EXPECT_GT(StopChatting(*connection_, name_), 0);
  EXPECT_EQ(Hex(Received("ymsg", 160)), Hex(ymsg(160, Field("1", name_))));
  EXPECT_EQ(Hex(Received("ymsg", 2)), Hex(ymsg(2, Field("1", name_))));
  WaitForEnd();
  EXPECT_EQ(control_->Count("kind=warning"), 0) << control_->Command("records kind=warning");
}

TEST_F(LiveChat, Ymsg9Session) { RunYmsgSession(false); }
TEST_F(LiveChat, Ymsg10Session) { RunYmsgSession(true); }

TEST_F(LiveChat, FallbackServersAfterAFailedConnect) {
  UsePort("CRV_CHAT_YCHT_PORT");
  App().chatServer = "127.0.0.2";  // nobody listens there
  // Two Yes answers; the second question must be the offer to try the other servers.
  ScriptedAnswers answers({platform::Answer::Yes, platform::Answer::Yes});
  StartAndLogIn({"127.0.0.3", "127.0.0.1"});
  ASSERT_EQ(answers.Questions().size(), 2u);
  EXPECT_EQ(answers.Questions()[1].text,
            "Connection to the CHAT server failed.\nDo you want to try all the other Yahoo servers?");
  // The host that worked replaces the configured server and is written to the ini file under
  // Options/Serv.
  EXPECT_EQ(App().chatServer.str(), "127.0.0.1");
  EXPECT_EQ(ReadIniString("Options", "Serv", ""), "127.0.0.1");
  EXPECT_EQ(ReadIniString("NameCase", name_.c_str(), ""), name_);
  StopChatting(*connection_, name_);
  WaitForEnd();
}

TEST_F(LiveChat, WrongPasswordEndsWithItsReasonAndNoReconnect) {
  UsePort("CRV_CHAT_YMSG_PORT");
  // The service is set to fail the login with code 13, which the display must report as a wrong
  // password.
  ASSERT_EQ(control_->Command("set login_fail_code 13"), "OK");
  ScriptedAnswers answers({platform::Answer::Yes});
  mark_ = control_->Mark();
  ASSERT_EQ(StartChat(SessionSetup()), StartChatResult::Started);
  started_ = true;
  WaitForEnd();
  // Exactly one YMSG connect after the mark shows that no reconnect followed the failure.
  EXPECT_EQ(control_->Count("kind=connect proto=ymsg" + Since()), 1);
  EXPECT_TRUE(DisplayHas("*** Login failed because the password is wrong.")) << ::testing::PrintToString(display_.Lines());
  // A line of "#" alone is taken as the sign of a new connection.
  for (const std::string& line : display_.Lines()) EXPECT_NE(line, "#") << "the session connected again";
}

TEST_F(LiveChat, RoomNotReadyIsRetriedThreeTimesThenGivenUp) {
  UsePort("CRV_CHAT_YMSG_PORT");
  ScriptedAnswers answers({platform::Answer::Yes});
  StartAndLogIn();
  // failjoin's arguments are passed to the service as given; the test then expects the join to
  // fail until the retry limit is reached.
  ASSERT_EQ(control_->Command("failjoin " + name_ + " -15 10"), "OK");
  mark_ = control_->Mark();
  JoinRoom(*connection_, "Linux");
  ASSERT_TRUE(WaitUntil([&] { return DisplayHas("*** Stopped retrying 'Linux'"); }, kWaitMs))
      << ::testing::PrintToString(display_.Lines());
  // The first join plus kMaxEntryRetries retries: with a limit of 3, as the test name says, that
  // is 4 join packets.
  EXPECT_EQ(control_->Count("dir=in kind=packet proto=ymsg service=152" + Since()), 1 + kMaxEntryRetries);
  int retries = 0;
  // Counts exact lines, one per retry.
  for (const std::string& line : display_.Lines()) retries += line == "Retrying room join";
  EXPECT_EQ(retries, kMaxEntryRetries);
  StopChatting(*connection_, name_);
  WaitForEnd();
}

TEST_F(LiveChat, SessionGoesOnAfterGarbageAndAHugePacket) {
  UsePort("CRV_CHAT_YMSG_PORT");
  ScriptedAnswers answers({platform::Answer::Yes});
  StartAndLogIn();
  mark_ = control_->Mark();
  JoinRoom(*connection_, "Chat Central:1");
  ASSERT_NE(control_->Wait(kWaitMs, "dir=out proto=ymsg service=152 client=" + name_ + Since()), "");
  // Injects 7 bytes of garbage into this client's stream; the session must resynchronize and still
  // show the next message.
  ASSERT_EQ(control_->Command("fault " + name_ + " garbage 7"), "OK");
  ASSERT_EQ(control_->Command("sim say sunny_dee " + ControlArg("after the garbage")), "OK");
  ASSERT_TRUE(WaitUntil([&] { return DisplayHas("sunny_dee : after the garbage"); }, kWaitMs))
      << ::testing::PrintToString(display_.Lines());
  EXPECT_TRUE(DisplayHas("*** Resynchronizing on incoming data."));
  EXPECT_TRUE(DisplayHas("*** Resynchronized after 7 bytes."));
  // The reply to the huge fault starts with OK but may carry more text, so only the prefix is
  // checked.
  ASSERT_EQ(control_->Command("fault " + name_ + " huge 5000").rfind("OK", 0), 0u);
  ASSERT_EQ(control_->Command("sim say sunny_dee " + ControlArg("after the huge one")), "OK");
  ASSERT_TRUE(WaitUntil([&] { return DisplayHas("sunny_dee : after the huge one"); }, kWaitMs))
      << ::testing::PrintToString(display_.Lines());
  // The 5000-byte packet is rejected and consumed, and a later message must still be shown.
  EXPECT_TRUE(DisplayHas("*** huge (5000 bytes) incoming yahoo packet rejected."));
  EXPECT_TRUE(DisplayHas("*** Finished eating huge packet."));
  StopChatting(*connection_, name_);
  WaitForEnd();
}

}  // namespace
