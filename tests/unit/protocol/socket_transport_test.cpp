// The chat transport over a window's connection while the user interface
// disconnects it: the reader never touches a handle that the program has
// given back to the system.
#include "protocol/socket_transport.h"

#include <thread>

#include "net/connection_slots.h"
#include "net/transfer.h"
#include "tests/unit/net/net_fixture.h"

namespace {

using SocketTransportTest = WindowConnectionTest;

}  // namespace

// A receive that is retried (here: nothing to read on a non-blocking socket)
// while the user disconnects: a worker opens a socket at that moment, which
// may get the same handle; the retry must not read that worker's bytes.
TEST_F(SocketTransportTest, ARetriedReceiveNeverReadsASocketOpenedAfterTheDisconnect) {
  TestTcpServer chat([](TestTcpServer::Peer& peer) { peer.WaitForClose(); });
  TestTcpServer other([](TestTcpServer::Peer& peer) {
    peer.Send("not for the chat reader");
    peer.WaitForClose();
  });
  platform::Socket chatSocket = ConnectTo(chat);
  ASSERT_TRUE(platform::SetSocketNonBlocking(chatSocket, true));
  ASSERT_EQ(SetWindowSocket(Window(), chatSocket), 1);
  platform::Socket workerSocket = platform::kNoSocket;
  OnSleep([&](unsigned) {
    if (workerSocket != platform::kNoSocket) return;
    WriteWindowSlot(Window(), kSlotCloseState, kCloseRequested);  // the user's disconnect
    CloseWindowConnection(Window());
    workerSocket = ConnectTo(other);
    WaitUntil([&] { return platform::SocketBytesWaiting(workerSocket) > 0; });
  });
  SocketTransport transport(Window());
  uint8_t buffer[8];
  EXPECT_EQ(transport.Receive(buffer, sizeof buffer, "Read packet header"), -1);
  EXPECT_EQ(Notices(), (std::vector<std::string>{"ConnectionClosed"}));
  ASSERT_NE(workerSocket, platform::kNoSocket);
  // The worker's bytes are all still there for the worker.
  char mine[23];
  EXPECT_EQ(RecvAll(Window(), workerSocket, mine, sizeof mine, "Update"), 23);
  CloseQuiet(workerSocket);
}

// The reader blocked on the window's connection is woken by the disconnect,
// and the connection is closed for good once the reader has let go.
TEST_F(SocketTransportTest, ADisconnectWakesTheBlockedReader) {
  TestTcpServer chat([](TestTcpServer::Peer& peer) { peer.WaitForClose(); });
  ASSERT_EQ(SetWindowSocket(Window(), ConnectTo(chat)), 1);
  SocketTransport transport(Window());
  std::atomic<int> waited{-1};
  std::thread reader([&] { waited = transport.WaitForData() ? 1 : 0; });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(waited.load(), -1);  // waiting for data that does not come
  CloseWindowConnection(Window());
  EXPECT_TRUE(WaitUntil([&] { return waited.load() >= 0; }, 5000));
  reader.join();
  EXPECT_EQ(waited.load(), 0);
  EXPECT_FALSE(transport.HasSocket());
  EXPECT_TRUE(chat.WaitServed(1));  // closed once the reader was done
}
