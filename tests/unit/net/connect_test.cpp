/*
 * Runs host lookup and plain connects against local test servers, checking the status lines and
 * notices each produces. A numeric host skips the lookup and a name goes through it, and failures
 * are reported only when an action is named. With its last argument true, the chat connect keeps
 * its socket pending until SetWindowSocket hands it to the window. The later tests race
 * ClosePendingChatSocket against each stage of that path, then call ArmChatConnect.
 */
#include "net/connect.h"

#include <thread>

#include "net/addresses.h"
#include "net/connection_slots.h"
#include "net/resolve.h"
#include "net/transfer.h"
#include "tests/unit/net/net_fixture.h"

using Connect = NetTest;

TEST_F(Connect, NumericHostNeedsNoLookup) {
  uint32_t address = 0;
  // 127.1 is numeric, so the address is written without a lookup. The named action still shows the
  // FindingHost status.
  EXPECT_EQ(ResolveHost(Window(), address, "127.1", "Chat"), MakeAddress(127, 0, 0, 1));
  EXPECT_EQ(address, MakeAddress(127, 0, 0, 1));
  EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"FindingHost subject=127.1"}));
}

TEST_F(Connect, NamesAreLookedUp) {
  uint32_t address = 0;
  // With a null action, no status is shown even on success.
  EXPECT_EQ(ResolveHost(Window(), address, "localhost", nullptr), LoopbackAddress());
  EXPECT_TRUE(StatusTexts().empty());  // no action, no status
}

TEST_F(Connect, UnknownHostIsReportedWithAnAction) {
  // Starting at 7 shows that a failed lookup leaves the caller's address untouched while returning
  // 0.
  uint32_t address = 7;
  EXPECT_EQ(ResolveHost(Window(), address, "no-such-host.invalid", "Download"), 0u);
  EXPECT_EQ(address, 7u);
  EXPECT_EQ(Notices(), (std::vector<std::string>{
                           "CouldNot action=Download|call=gethostbyname|host=no-such-host.invalid|error=11001"}));
  EXPECT_EQ(StatusTexts(),
            (std::vector<std::string>{"FindingHost subject=no-such-host.invalid", "Failed subject=Download"}));
}

TEST_F(Connect, UnknownHostIsSilentWithoutAnAction) {
  uint32_t address = 0;
  EXPECT_EQ(ResolveHost(Window(), address, "no-such-host.invalid", nullptr), 0u);
  EXPECT_TRUE(Notices().empty());
  EXPECT_TRUE(StatusTexts().empty());
}

TEST_F(Connect, ClosedPortIsReportedAsCouldNotConnect) {
  // Nobody listens on this local port, so the connect is refused.
  uint16_t port = UnusedPort();
  // The last argument false keeps the socket from being remembered as pending.
  EXPECT_EQ(PlainConnect(Window(), "127.0.0.1", port, "connect to the POP3 mail server", false), platform::kNoSocket);
  EXPECT_EQ(Notices(), (std::vector<std::string>{
                           "CouldNot action=connect to the POP3 mail server|call=connect|host=127.0.0.1|error=10061"}));
  EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"FindingHost subject=127.0.0.1",
                                                     "Failed subject=connect to the POP3 mail server"}));
}

TEST_F(Connect, ConnectsAndSaysSo) {
  TestTcpServer server(TestTcpServer::EchoScript());
  platform::Socket s = PlainConnect(Window(), "localhost", server.Port(), "Chat", false);
  ASSERT_NE(s, platform::kNoSocket);
  // SendAll returns 1 on success, and RecvAll returns the byte count.
  EXPECT_EQ(SendAll(s, "ping", 4), 1);
  char reply[4];
  EXPECT_EQ(RecvAll(Window(), s, reply, 4, "Chat"), 4);
  EXPECT_EQ(std::string(reply, 4), "ping");
  EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"FindingHost subject=localhost", "Connected"}));
  EXPECT_EQ(PendingChatSocket(), platform::kNoSocket);
  CloseQuiet(s);
}

TEST_F(Connect, PortsOutsideTheRangeNeverWrap) {
  TestTcpServer server(TestTcpServer::EchoScript());
  // 0, -1 and the server's port plus 65536 must all fail without reaching the server. The last
  // would land on the server's own port if it were cut to 16 bits.
  for (int port : {0, -1, 65536 + server.Port()}) {
    EXPECT_EQ(PlainConnect(Window(), "127.0.0.1", port, "Update", false), platform::kNoSocket) << port;
  }
  EXPECT_EQ(server.Accepted(), 0);
  // Each refused port adds a notice, and the first is the connect call failing.
  EXPECT_EQ(Notices().at(0), "CouldNot action=Update|call=connect|host=127.0.0.1|error=10049");
}

TEST_F(Connect, RememberedSocketIsPendingUntilAWindowTakesIt) {
  // This server only waits for the client to close, so WaitServed tells when the socket has been
  // closed.
  TestTcpServer server([](TestTcpServer::Peer& peer) { peer.WaitForClose(); });
  platform::Socket s = PlainConnect(Window(), "127.0.0.1", server.Port(), "Chat", true);
  ASSERT_NE(s, platform::kNoSocket);
  EXPECT_EQ(PendingChatSocket(), s);
  AttachConnectionSlots(Window());
  // The hand-over returns 1 and clears the pending socket.
  ASSERT_EQ(SetWindowSocket(Window(), s), 1);
  EXPECT_EQ(PendingChatSocket(), platform::kNoSocket);
  EXPECT_EQ(WindowSocket(Window()), s);
  CloseWindowConnection(Window());
  EXPECT_TRUE(server.WaitServed(1));
  DetachConnectionSlots(Window());
}

// The pending chat socket belongs to the thread that opened it: a disconnect
// only stops the attempt, and that thread closes the socket, once.
TEST_F(Connect, DisconnectLeavesThePendingSocketToItsOwner) {
  TestTcpServer server([](TestTcpServer::Peer& peer) { peer.WaitForClose(); });
  platform::Socket s = PlainConnect(Window(), "127.0.0.1", server.Port(), "Chat", true);
  ASSERT_NE(s, platform::kNoSocket);
  ClosePendingChatSocket();  // the main thread's disconnect
  EXPECT_EQ(WaitReadable(s, 0, false), 0);  // still open: nobody else closed it
  // Acting as the owning thread, the socket is closed here; DropConnection returns kNoSocket.
  EXPECT_EQ(DropConnection(s, true), platform::kNoSocket);
  EXPECT_TRUE(server.WaitServed(1));
  EXPECT_EQ(PendingChatSocket(), platform::kNoSocket);
  // Re-arms the chat connect that the disconnect stopped.
  ArmChatConnect();
}

// A disconnect between the connect and the hand-over to the window: the
// window never gets the socket, and the attempt's socket is closed once.
TEST_F(Connect, DisconnectBeforeTheHandOverKeepsTheSocketFromTheWindow) {
  TestTcpServer server([](TestTcpServer::Peer& peer) { peer.WaitForClose(); });
  AttachConnectionSlots(Window());
  platform::Socket s = PlainConnect(Window(), "127.0.0.1", server.Port(), "Chat", true);
  ASSERT_NE(s, platform::kNoSocket);
  ClosePendingChatSocket();
  // A hand-over after the disconnect returns 0 and leaves the window without a socket, while the
  // server still sees the connection end.
  EXPECT_EQ(SetWindowSocket(Window(), s), 0);
  EXPECT_EQ(WindowSocket(Window()), platform::kNoSocket);
  EXPECT_TRUE(server.WaitServed(1));
  EXPECT_EQ(PendingChatSocket(), platform::kNoSocket);
  DetachConnectionSlots(Window());
  ArmChatConnect();
}

// A disconnect right after the hand-over reaches the window's connection.
TEST_F(Connect, DisconnectJustAfterTheHandOverClosesTheWindowsConnection) {
  TestTcpServer server([](TestTcpServer::Peer& peer) { peer.WaitForClose(); });
  AttachConnectionSlots(Window());
  platform::Socket s = PlainConnect(Window(), "127.0.0.1", server.Port(), "Chat", true);
  ASSERT_EQ(SetWindowSocket(Window(), s), 1);
  // After the hand-over, the disconnect closes the window's connection instead.
  ClosePendingChatSocket();
  EXPECT_EQ(WindowSocket(Window()), platform::kNoSocket);
  EXPECT_TRUE(server.WaitServed(1));
  DetachConnectionSlots(Window());
  ArmChatConnect();
}

// A disconnect while the connect itself still waits for the server (whose
// queue of connections is full, so it never answers) ends it quietly.
TEST_F(Connect, DisconnectDuringTheConnectEndsItQuietly) {
  // The listener never accepts, so connects pile up in its queue.
  platform::Socket listener = platform::OpenTcpSocket();
  ASSERT_TRUE(platform::ListenSocket(listener, LoopbackAddress(), 0, 0));
  uint16_t port = platform::SocketLocalPort(listener);
  std::vector<platform::Socket> fillers;
  for (int i = 0; i < 4; ++i) {  // fill the queue; the connects beyond it hang
    platform::Socket f = platform::OpenTcpSocket();
    // Non-blocking, so each filler connect returns at once and only takes up a place in the queue.
    platform::SetSocketNonBlocking(f, true);
    platform::ConnectSocket(f, LoopbackAddress(), port);
    fillers.push_back(f);
  }
  // Gives the filler connects time to settle in the queue.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::atomic<bool> finished{false};
  platform::Socket result = 0;
  // The chat connect would block, so it runs on its own thread.
  std::thread connecting([&] {
    result = PlainConnect(Window(), "127.0.0.1", port, "Chat", true);
    finished = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Still waiting after 300 ms is the precondition; otherwise the disconnect below proves nothing.
  EXPECT_FALSE(finished.load()) << "the connect did not wait; the test needs a server that does not answer";
  // The disconnect must end the wait within five seconds, with no socket and no notice.
  ClosePendingChatSocket();
  EXPECT_TRUE(WaitUntil([&] { return finished.load(); }, 5000));
  connecting.join();
  EXPECT_EQ(result, platform::kNoSocket);
  EXPECT_TRUE(Notices().empty()) << ::testing::PrintToString(Notices());
  for (platform::Socket f : fillers) platform::CloseSocket(f);
  platform::CloseSocket(listener);
  ArmChatConnect();
}
