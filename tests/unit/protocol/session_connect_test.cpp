// The chat session thread while it connects: the user's disconnect ends the
// attempt quietly, with no further attempt and no question about the other
// servers.
#include <atomic>
#include <random>
#include <thread>

#include "core/app_record.h"
#include "core/shared_settings.h"
#include "platform/clock.h"
#include "net/connect.h"
#include "net/connection_slots.h"
#include "protocol/session_thread.h"
#include "tests/support/recording_events.h"
#include "tests/unit/net/net_fixture.h"

namespace {

class SessionConnect : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    AttachConnectionSlots(Window());
    SetLoginCookie("Y=v=1");
    // The session holds a machine-wide mutex named after the Chat ID: tests
    // running beside each other need names of their own.
    SetChatName("connecting_" + std::to_string(std::random_device()() % 100000));
    App().chatServer = "127.0.0.1";
    App().options.RetryConnect = 3;
    ArmChatConnect();
  }
  void TearDown() override {
    ArmChatConnect();
    DetachConnectionSlots(Window());
    NetTest::TearDown();
  }

  // Runs the session on a thread; `disconnect` is the user's disconnect.
  void RunSession() {
    ChatSessionSetup setup;
    setup.window = Window();
    setup.session = &session_;
    setup.events = &events_;
    setup.fallbackHosts = {"127.0.0.1"};
    finished_ = false;
    thread_ = std::thread([this, setup] {
      RunChatSession(setup);
      finished_ = true;
    });
  }
  void ExpectEndedQuietly() {
    EXPECT_TRUE(WaitUntil([&] { return finished_.load(); }, 10000));
    thread_.join();
    EXPECT_TRUE(Questions().empty());
    for (const std::string& notice : Notices()) EXPECT_EQ(notice.rfind("ProxyError", 0), std::string::npos) << notice;
    EXPECT_EQ(WindowSocket(Window()), platform::kNoSocket);
  }
  int CouldNotChat() const {
    int count = 0;
    for (const std::string& notice : Notices()) count += notice.rfind("CouldNot action=Chat|", 0) == 0;
    return count;
  }

  ChatSession session_;
  RecordingEvents events_;
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

}  // namespace

TEST_F(SessionConnect, DisconnectWhileTheProxyIsAsked) {
  TestTcpServer proxy([](TestTcpServer::Peer& peer) {
    peer.Read(3);  // the SOCKS 5 method request; no answer
    peer.WaitForClose();
  });
  App().options.Port = 8001;
  App().proxy.sockEnab = 5;
  App().proxy.sockHost = "127.0.0.1";
  App().proxy.sockPort = proxy.Port();
  RunSession();
  ASSERT_TRUE(WaitUntil([&] { return proxy.Accepted() == 1; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(session_.connectionState.load(), kConnectionConnecting);
  ClosePendingChatSocket();
  ExpectEndedQuietly();
  EXPECT_EQ(session_.connectionState.load(), kConnectionIdle);
  EXPECT_EQ(proxy.Accepted(), 1);
  EXPECT_EQ(CouldNotChat(), 0);
  EXPECT_TRUE(Sleeps().empty());
}

TEST_F(SessionConnect, DisconnectDuringTheRetryPause) {
  App().options.Port = UnusedPort();
  OnSleep([](unsigned) { ClosePendingChatSocket(); });
  RunSession();
  ExpectEndedQuietly();
  EXPECT_EQ(CouldNotChat(), 1);  // the first attempt's failure, before the disconnect
  EXPECT_EQ(Sleeps(), (std::vector<unsigned>{100}));
}

// The connection state moves from connecting to connected when a chat server
// takes the connection, and back to idle when the session ends.
TEST_F(SessionConnect, ConnectionStateFollowsTheSession) {
  std::atomic<bool> release{false};
  TestTcpServer chat([&](TestTcpServer::Peer& peer) {
    peer.Read(4);  // the start of the chat login
    while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  });
  App().options.Port = chat.Port();
  EXPECT_EQ(session_.connectionState.load(), kConnectionIdle);
  RunSession();
  EXPECT_TRUE(WaitUntil([&] { return session_.connectionState.load() == kConnectionConnected; }));
  EXPECT_TRUE(WaitUntil([&] { return chat.Accepted() == 1; })) << "the server counts the connection after the client";
  release = true;  // the server closes: the session ends
  EXPECT_TRUE(WaitUntil([&] { return finished_.load(); }, 10000));
  thread_.join();
  EXPECT_EQ(session_.connectionState.load(), kConnectionIdle);
}
