// Ending a socket wait from another thread: the wake's socket turns readable
// with a raise, beside the socket the wait is for, until the waiter clears it.
#include "net/socket_wake.h"

#include <thread>

#include "tests/unit/net/net_fixture.h"

namespace {

using SocketWakeTest = NetTest;

TEST_F(SocketWakeTest, ARaiseEndsTheWaitOnAnotherSocketUntilItIsCleared) {
  TestTcpServer server([](TestTcpServer::Peer& peer) {
    peer.Read(1);  // the test's go-ahead
    peer.Send("x");
    peer.WaitForClose();
  });
  platform::Socket idle = platform::OpenTcpSocket();
  ASSERT_TRUE(platform::ConnectSocket(idle, LoopbackAddress(), server.Port()));
  SocketWake wake;
  ASSERT_TRUE(wake.Ready());
  const platform::Socket watched = wake.Watched();
  EXPECT_EQ(platform::WaitSocketsReadable(idle, watched, 0), 0);

  // Raised from another thread while this one waits: the wait ends with the
  // wake alone, long before its time.
  std::thread raiser([&wake] { wake.Raise(); });
  EXPECT_EQ(platform::WaitSocketsReadable(idle, watched, 60000), platform::kSecondReadable);
  raiser.join();
  wake.Raise();  // several raises are taken by one clear
  wake.Clear();
  EXPECT_EQ(platform::WaitSocketsReadable(idle, watched, 0), 0);

  ASSERT_EQ(platform::SendOnce(idle, "g", 1), 1);
  EXPECT_EQ(platform::WaitSocketsReadable(idle, watched, 10000), platform::kFirstReadable);
  wake.Raise();
  EXPECT_EQ(platform::WaitSocketsReadable(idle, watched, 10000), platform::kFirstReadable | platform::kSecondReadable);
  EXPECT_EQ(platform::WaitSocketsReadable(idle, platform::kNoSocket, 0), platform::kFirstReadable)
      << "without a second socket only the first is watched";
  platform::CloseSocket(idle);
}

}  // namespace
