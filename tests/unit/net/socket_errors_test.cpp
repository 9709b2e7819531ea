// The same failure gives the same Windows Sockets number in every build: the
// native build maps its errors onto the Winsock numbers of the error table.
#include <gtest/gtest.h>

#include <thread>

#include "net/addresses.h"
#include "platform/sockets.h"
#include "tests/support/tcp_test_server.h"

namespace {

class SocketErrors : public ::testing::Test {
 protected:
  SocketLibraryForTest library_;
};

// A handle that is no socket in any build.
constexpr platform::Socket kBogusHandle = 0x7FFFFFF0;

}  // namespace

TEST_F(SocketErrors, RefusedConnectIs10061) {
  platform::Socket s = platform::OpenTcpSocket();
  ASSERT_NE(s, platform::kNoSocket);
  EXPECT_FALSE(platform::ConnectSocket(s, LoopbackAddress(), UnusedPort()));
  EXPECT_EQ(platform::LastSocketError(), 10061);
  platform::CloseSocket(s);
}

TEST_F(SocketErrors, CallsOnSomethingThatIsNoSocketAre10038) {
  char buffer[4];
  EXPECT_EQ(platform::RecvOnce(kBogusHandle, buffer, sizeof buffer), -1);
  EXPECT_EQ(platform::LastSocketError(), 10038);
  EXPECT_EQ(platform::SendOnce(kBogusHandle, "x", 1), -1);
  EXPECT_EQ(platform::LastSocketError(), 10038);
}

TEST_F(SocketErrors, PortTakenByAListenerIs10048) {
  TestTcpServer server(nullptr);
  ASSERT_TRUE(server.Listening());
  platform::Socket s = platform::OpenTcpSocket();
  EXPECT_FALSE(platform::BindSocket(s, LoopbackAddress(), server.Port()));
  EXPECT_EQ(platform::LastSocketError(), 10048);
  platform::CloseSocket(s);
}

TEST_F(SocketErrors, AddressOfAnotherMachineIs10049) {
  platform::Socket s = platform::OpenTcpSocket();
  EXPECT_FALSE(platform::BindSocket(s, MakeAddress(192, 0, 2, 1), 0));  // TEST-NET-1, never local
  EXPECT_EQ(platform::LastSocketError(), 10049);
  platform::CloseSocket(s);
}

TEST_F(SocketErrors, ConnectingTwiceIs10056AndShuttingDownUnconnectedIs10057) {
  TestTcpServer server([](TestTcpServer::Peer& peer) { peer.WaitForClose(); });
  platform::Socket s = platform::OpenTcpSocket();
  ASSERT_TRUE(platform::ConnectSocket(s, LoopbackAddress(), server.Port()));
  EXPECT_FALSE(platform::ConnectSocket(s, LoopbackAddress(), server.Port()));
  EXPECT_EQ(platform::LastSocketError(), 10056);
  platform::CloseSocket(s);

  platform::Socket fresh = platform::OpenTcpSocket();
  EXPECT_FALSE(platform::ShutdownSocket(fresh, platform::ShutdownHow::Send));
  EXPECT_EQ(platform::LastSocketError(), 10057);
  platform::CloseSocket(fresh);
}

TEST_F(SocketErrors, UnknownHostIs11001AndLocalhostIsLoopback) {
  platform::HostAddresses found;
  EXPECT_FALSE(platform::LookupHost("no-such-host.invalid", found));
  EXPECT_EQ(platform::LastSocketError(), 11001);
  ASSERT_TRUE(platform::LookupHost("localhost", found));
  EXPECT_EQ(found.family, platform::kFamilyIPv4);
  ASSERT_FALSE(found.addresses.empty());
  EXPECT_EQ(found.addresses.front(), LoopbackAddress());
}

TEST_F(SocketErrors, NonBlockingReceiveWithoutDataIs10035) {
  TestTcpServer server([](TestTcpServer::Peer& peer) { peer.WaitForClose(); });
  platform::Socket s = platform::OpenTcpSocket();
  ASSERT_TRUE(platform::ConnectSocket(s, LoopbackAddress(), server.Port()));
  ASSERT_TRUE(platform::SetSocketNonBlocking(s, true));
  char buffer[4];
  EXPECT_EQ(platform::RecvOnce(s, buffer, sizeof buffer), -1);
  EXPECT_EQ(platform::LastSocketError(), 10035);
  platform::CloseSocket(s);
}

// How a disconnect stops a reader: another thread shuts the socket down, the
// receive blocked on it returns, and only then is the socket closed. (Closing
// a socket under a running call is never done: the handle could be reused by
// the time the call looks at it again.)
TEST_F(SocketErrors, ShutdownFromAnotherThreadEndsABlockedReceive) {
  TestTcpServer server([](TestTcpServer::Peer& peer) { peer.WaitForClose(); });
  platform::Socket s = platform::OpenTcpSocket();
  ASSERT_TRUE(platform::ConnectSocket(s, LoopbackAddress(), server.Port()));
  std::atomic<bool> entered{false};
  std::atomic<bool> returned{false};
  int result = 99;
  std::thread reader([&] {
    char buffer[16];
    entered = true;
    result = platform::RecvOnce(s, buffer, sizeof buffer);
    returned = true;
  });
  ASSERT_TRUE(WaitUntil([&] { return entered.load(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let it block; a late shutdown ends it the same way
  EXPECT_FALSE(returned.load());
  EXPECT_TRUE(platform::ShutdownSocket(s, platform::ShutdownHow::Both));
  EXPECT_TRUE(WaitUntil([&] { return returned.load(); }));
  reader.join();
  EXPECT_LE(result, 0);  // the end of the stream or a failure, never data
  platform::CloseSocket(s);
}
