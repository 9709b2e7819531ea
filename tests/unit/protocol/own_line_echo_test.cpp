// The user's own line in YMSG, shown by the chat session thread: at once,
// in turn with the packets the server sends, and never lost without a word.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/shared_settings.h"
#include "protocol/chat_session.h"
#include "protocol/dispatch.h"
#include "protocol/local_echo.h"
#include "protocol/room_line.h"
#include "protocol/socket_transport.h"
#include "protocol/window_events.h"
#include "tests/support/chat_wire.h"
#include "tests/support/recording_events.h"
#include "tests/unit/net/net_fixture.h"
#include "tests/unit/protocol/protocol_fixture.h"

namespace {

// A YMSG packet's length field (bytes 8 and 9 of the 20-byte header).
size_t YmsgLength(const std::string& header) {
  return (static_cast<size_t>(static_cast<uint8_t>(header[8])) << 8) | static_cast<uint8_t>(header[9]);
}

std::string OtherUsersLine(const std::string& text) {
  return ServerYmsg(168, 1, YmsgFields({{"104", "Linux:1"}, {"109", "sunny"}, {"117", text}, {"124", "1"}}));
}

class OwnLineEcho : public WindowConnectionTest {
 protected:
  void SetUp() override {
    WindowConnectionTest::SetUp();
    ProgramChatSession().FixProtocol(Protocol::Ymsg, false);
    SetCurrentRoom("Linux:1");
    SetWindowChatEvents(Window(), &events_);
  }
  void TearDown() override {
    SetWindowChatEvents(Window(), nullptr);
    WindowConnectionTest::TearDown();
  }

  // Sends `text` as the typed line does: on the window's connection.
  void Say(const std::string& text) {
    int sent = 0;
    ASSERT_TRUE(OnWindowConnection(Window(), [&](ChatConnection& connection) {
      sent = SendRoomLine(connection, LineKind::Speak, "Linux:1", "tester", text);
    }));
    ASSERT_GT(sent, 0);
  }

  RecordingEvents events_;
};

// The session thread reads the connection in steps so long that only the
// line's wake can end its wait in the test's time: each echo is shown while
// the server is silent, before the other user's answer to it, on the
// session thread.
TEST_F(OwnLineEcho, ShowsAtOnceOnTheSessionThreadInTurnWithIncomingPackets) {
  constexpr int kRounds = 3;
  std::atomic<int> answered{0};  // the rounds the server may answer
  TestTcpServer server([&](TestTcpServer::Peer& peer) {
    for (int round = 1; round <= kRounds; ++round) {
      const std::string header = peer.Read(20);
      if (header.size() < 20) return;
      peer.Read(YmsgLength(header));
      if (!WaitUntil([&] { return answered.load() >= round; })) return;
      peer.Send(OtherUsersLine("answer " + std::to_string(round)));
    }
    peer.Close();  // ends the receive loop
  });
  ASSERT_EQ(SetWindowSocket(Window(), ConnectTo(server)), 1);
  std::thread session([this] {
    SocketTransport transport(Window(), 3600 * 1000);
    ChatConnection connection{Window(), transport, ProgramChatSession(), events_};
    RunYmsgReceiveLoop(connection);
  });
  const std::thread::id sessionThread = session.get_id();

  std::vector<std::string> expected;
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE(round);
    const std::string mine = "line " + std::to_string(round);
    Say(mine);
    expected.push_back("RoomText(yahootext) Linux:1|tester|" + mine + "<font CRVL ~>||own");
    EXPECT_TRUE(WaitUntil([&] { return events_.Events().size() == expected.size(); }))
        << "the echo waited for the session thread's next step";
    answered = round;
    expected.push_back("RoomText(yahootext) Linux:1|sunny|answer " + std::to_string(round) + "||");
    EXPECT_TRUE(WaitUntil([&] { return events_.Events().size() == expected.size(); }));
  }
  session.join();
  CloseWindowConnection(Window());
  EXPECT_EQ(events_.Events(), expected);
  EXPECT_EQ(events_.Threads(), std::vector<std::thread::id>(expected.size(), sessionThread));
}

using OwnLineQueueing = ProtocolTest;

// While the session thread cannot take the lines (the user interface holds
// incoming handling), at most 64 wait; those beyond them are sent but told
// as not shown, after the 64.
TEST_F(OwnLineQueueing, LinesBeyondTheWaitingOnesAreToldAfterThem) {
  UseYmsg();
  SetCurrentRoom("Linux:1");
  class NoticesSeen : public RecordingEvents {
   public:
    explicit NoticesSeen(const RecordingNotices& notices) : notices_(notices) {}
    void RoomText(const EventOrigin& origin, const RoomTextEvent& event) override {
      if (!notices_.Notices().empty()) ++afterNotice;
      RecordingEvents::RoomText(origin, event);
    }
    int afterNotice = 0;

   private:
    const RecordingNotices& notices_;
  } events(notices_);
  ChatConnection connection{display_.Window(), transport_, session_, events};
  const size_t sent = OwnLineQueue::kMaxWaiting + 2;
  for (size_t i = 0; i < sent; ++i)
    ASSERT_GT(SendRoomLine(connection, LineKind::Speak, "Linux:1", "tester", "line " + std::to_string(i)), 0);
  EXPECT_EQ(transport_.SentPackets().size(), sent) << "every line went out";
  RunOwnLines(connection);
  const std::vector<std::string> shown = events.Events();
  ASSERT_EQ(shown.size(), OwnLineQueue::kMaxWaiting);
  EXPECT_EQ(shown.back(), "RoomText(yahootext) Linux:1|tester|line 63<font CRVL ~>||own");
  EXPECT_EQ(events.afterNotice, 0);
  EXPECT_EQ(notices_.Notices(), std::vector<std::string>{"OwnLinesNotShown count=2"});

  // The queue takes lines again once it was emptied.
  ASSERT_GT(SendRoomLine(connection, LineKind::Speak, "Linux:1", "tester", "later"), 0);
  RunOwnLines(connection);
  EXPECT_EQ(events.Events().back(), "RoomText(yahootext) Linux:1|tester|later<font CRVL ~>||own");
  EXPECT_EQ(notices_.Notices().size(), 1u);
}

}  // namespace
