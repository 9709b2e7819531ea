/*
 * Tests how stopping and starting chat on a window depend on connection state and protocol. SetUp
 * attaches connection slots and a recording event sink to an in-memory display, sets the chat name
 * and makes the sleep hook return at once. TearDown undoes these steps in reverse. Connect binds a
 * socket from a local test server to the window and fixes the protocol from App().options.Port, so
 * each test sets the port before it calls Connect. StopChat gets a callback that counts the timers
 * it asks for, and FinishSocketClose then does the close that timer would do.
 */
#include "ui/chat_control.h"

#include <gtest/gtest.h>

#include "core/app_record.h"
#include "core/shared_settings.h"
#include "net/connect.h"
#include "net/connection_slots.h"
#include "platform/threads.h"
#include "protocol/chat_session.h"
#include "protocol/window_events.h"
#include "tests/support/app_fixture.h"
#include "tests/support/memory_display.h"
#include "tests/support/recording_events.h"
#include "tests/support/tcp_test_server.h"

namespace {

class ChatControl : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    AttachConnectionSlots(display_.Window());
    SetWindowChatEvents(display_.Window(), &events_);
    SetChatName("closer");
    // An empty hook makes every pause the code under test takes return at once.
    platform::SetSleepHook([](unsigned) {});
  }
  void TearDown() override {
    platform::SetSleepHook({});
    // Any connection a test left open is closed while the event sink and slots are still attached.
    CloseWindowConnection(display_.Window());
    SetWindowChatEvents(display_.Window(), nullptr);
    DetachConnectionSlots(display_.Window());
    AppTest::TearDown();
  }
  // Connects the window to `server` as the chat thread would.
  void Connect(TestTcpServer& server) {
    platform::Socket socket = PlainConnect(display_.Window(), "127.0.0.1", server.Port(), "Chat", true);
    ASSERT_NE(socket, platform::kNoSocket);
    ASSERT_EQ(SetWindowSocket(display_.Window(), socket), 1);
    // The protocol comes from the port set beforehand: 5050 in the YMSG test, 8001 in the YCHT
    // test.
    ProgramChatSession().FixProtocol(ProtocolOfPort(), false);
  }

  SocketLibraryForTest sockets_;
  MemoryDisplay display_;
  RecordingEvents events_;
};

TEST_F(ChatControl, StopWithoutAConnectionReportsNone) {
  int timers = 0;
  // With no socket on the window, StopChat reports false and asks for no timer.
  EXPECT_FALSE(StopChat(display_.Window(), [&] { ++timers; }));
  EXPECT_EQ(timers, 0);
}

TEST_F(ChatControl, StopSendsTheYmsgLogoutAndClosesASecondLater) {
  App().options.Port = 5050;
  TestTcpServer server([](TestTcpServer::Peer& peer) { peer.ReadUntilClosed(); });
  ASSERT_TRUE(server.Listening());
  Connect(server);
  int timers = 0;
  // The logout is sent at once, but the socket stays with the window and the close state becomes
  // kCloseRequested until the timer's work runs.
  EXPECT_TRUE(StopChat(display_.Window(), [&] { ++timers; }));
  EXPECT_EQ(timers, 1);
  EXPECT_EQ(ReadWindowSlot(display_.Window(), kSlotCloseState), kCloseRequested);
  EXPECT_NE(WindowSocket(display_.Window()), platform::kNoSocket) << "kept until the timer closes it";

  // This does the delayed close: the socket is cleared and the close state goes back to
  // kConnectionOpen.
  FinishSocketClose(display_.Window());
  EXPECT_EQ(WindowSocket(display_.Window()), platform::kNoSocket);
  EXPECT_EQ(ReadWindowSlot(display_.Window(), kSlotCloseState), kConnectionOpen);
  // Waiting for the one peer to be served makes the transcript complete before it is read.
  ASSERT_TRUE(server.WaitServed(1));
  const std::string sent = server.Transcripts().at(0);
  // Two YMSG packets: service 160 (0xA0) and then 2, each naming the Chat ID.
  ASSERT_GE(sent.size(), 40u);
  EXPECT_EQ(sent.substr(0, 4), "YMSG");
  EXPECT_EQ(static_cast<unsigned char>(sent[11]), 0xA0);
  // The search starts past the first header so that it finds the second packet.
  size_t second = sent.find("YMSG", 4);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(static_cast<unsigned char>(sent[second + 11]), 0x02);
  // "closer" is the chat name set in SetUp, so the packets carry the Chat ID.
  EXPECT_NE(sent.find("closer"), std::string::npos);
}

TEST_F(ChatControl, StopInYchtSendsNothingButStillCloses) {
  App().options.Port = 8001;
  TestTcpServer server([](TestTcpServer::Peer& peer) { peer.ReadUntilClosed(); });
  ASSERT_TRUE(server.Listening());
  Connect(server);
  EXPECT_TRUE(StopChat(display_.Window(), nullptr));
  FinishSocketClose(display_.Window());
  ASSERT_TRUE(server.WaitServed(1));
  // An empty transcript shows that nothing was written before the socket closed.
  EXPECT_EQ(server.Transcripts().at(0), "");
}

TEST_F(ChatControl, StartWithoutACookieOpensTheLogin) {
  App().cookie.Clear();
  int logins = 0;
  // A cleared cookie makes StartMainChat return NoCookie and call the login callback exactly once.
  EXPECT_EQ(StartMainChat(display_.Window(), [&] { ++logins; }), StartChatResult::NoCookie);
  EXPECT_EQ(logins, 1);
}

}  // namespace
