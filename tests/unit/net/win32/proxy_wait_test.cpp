// Waits for a proxy reply under Windows Sockets: urgent (out-of-band) data
// carries nothing a reply is made of, and must neither end the wait early nor
// make it block past ProxTimeout.
#include <winsock2.h>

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
  EXPECT_EQ(Lines(), (std::vector<std::string>{"*** read SOCKS5 authentication method failed because the connection "
                                               "timed out after waiting 1 seconds for reply from proxy server."}));
  EXPECT_LT(ms, 4000);
}
