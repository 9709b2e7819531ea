// Waits for a proxy reply under Windows Sockets: urgent (out-of-band) data
// carries nothing a reply is made of, and must neither end the wait early nor
// make it block past ProxTimeout.
#include <winsock2.h>

#include <atomic>
#include <thread>

#include "net/socks5.h"
#include "net/transfer.h"
#include "tests/unit/net/net_fixture.h"
#include "tests/unit/net/proxy_test_support.h"

using ProxyWait = NetTest;

TEST_F(ProxyWait, UrgentDataDoesNotStretchTheTimeOut) {
  App().proxy.timeoutSeconds = 1;
  TestTcpServer proxy([](TestTcpServer::Peer& peer) {
    peer.Read(3);  // the method request
    const char urgent = '!';
    send(static_cast<SOCKET>(peer.Handle()), &urgent, 1, MSG_OOB);
    peer.WaitForClose(6000);  // then silence, well past the time-out
  });
  UseSocks(proxy.Port(), true);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Socks5Connect(Window(), "127.0.0.1", 7000, "Chat", false), platform::kNoSocket);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(Notices(), (std::vector<std::string>{
                           "ProxyError text=*** read SOCKS5 authentication method failed because the connection "
                           "timed out after waiting 1 seconds for reply from proxy server."}));
  EXPECT_LT(ms, 4000);
}

// The wait every proxy reply and the chat reader go through: urgent data alone
// leaves nothing to read, so the socket does not count as readable.
TEST_F(ProxyWait, UrgentDataAloneDoesNotMakeASocketReadable) {
  std::atomic<bool> sent{false};
  TestTcpServer server([&](TestTcpServer::Peer& peer) {
    const char urgent = '!';
    send(static_cast<SOCKET>(peer.Handle()), &urgent, 1, MSG_OOB);
    sent = true;
    peer.WaitForClose();
  });
  platform::Socket s = platform::OpenTcpSocket();
  ASSERT_TRUE(platform::ConnectSocket(s, LoopbackAddress(), server.Port()));
  ASSERT_TRUE(WaitUntil([&] { return sent.load(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the byte has arrived
  EXPECT_EQ(platform::WaitSocketReadable(s, 300), 0);
  EXPECT_EQ(platform::SocketBytesWaiting(s), 0);
  CloseQuiet(s);
}
