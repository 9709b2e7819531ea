/*
 * Tests the per-window connection record, a fixed set of integer slots attached to a window. They
 * hold its socket, counters such as the dispatch hold and line count, the reconnect request and
 * the close state. Slots are read, written and added to by index: an index outside the record is
 * reported as a missing slot and fails, while a window without a record fails quietly.
 * ReportFailure picks its notice from the close state and the pending socket error, and the
 * threaded tests check the counts and that pick under contention.
 */
#include "net/connection_slots.h"

#include <thread>

#include "net/report.h"
#include "net/transfer.h"
#include "tests/unit/net/net_fixture.h"

namespace {

using ConnectionSlots = WindowConnectionTest;

}  // namespace

TEST_F(ConnectionSlots, FreshRecordHoldsNoSocketAndZeros) {
  EXPECT_TRUE(HasConnectionSlots(Window()));
  EXPECT_EQ(WindowSocket(Window()), platform::kNoSocket);
  // The loop starts at slot 1; the socket is checked through WindowSocket instead.
  for (int i = 1; i < kConnectionSlotCount; ++i) EXPECT_EQ(ReadWindowSlot(Window(), i), 0) << i;
  AttachConnectionSlots(Window());  // attaching again keeps the record
  WriteWindowSlot(Window(), kSlotLineCount, 12);
  AttachConnectionSlots(Window());
  EXPECT_EQ(ReadWindowSlot(Window(), kSlotLineCount), 12);
}

TEST_F(ConnectionSlots, SlotsOutsideTheRecordReportTheInternalErrorAndFail) {
  // kConnectionSlotCount, reported as 16, is one past the last slot. Each bad index is reported
  // twice, once by the read and once by the write.
  for (int index : {kConnectionSlotCount, -1, 1000}) {
    EXPECT_FALSE(ReadWindowSlot(Window(), index).has_value()) << index;
    EXPECT_FALSE(WriteWindowSlot(Window(), index, 1)) << index;
  }
  EXPECT_EQ(Notices(), (std::vector<std::string>{"SlotMissing number=16", "SlotMissing number=16",
                                                 "SlotMissing number=-1", "SlotMissing number=-1",
                                                 "SlotMissing number=1000", "SlotMissing number=1000"}));
}

TEST_F(ConnectionSlots, WindowWithoutRecordReadsNothingQuietly) {
  // A second display with no record attached, and its own recorder to show nothing is reported
  // there.
  MemoryDisplay other;
  RecordingNotices otherNotices{other.Window()};
  EXPECT_FALSE(ReadWindowSlot(other.Window(), kSlotCloseState).has_value());
  EXPECT_EQ(WindowSocket(other.Window()), platform::kNoSocket);
  EXPECT_FALSE(DispatchHeld(other.Window()));
  EXPECT_TRUE(otherNotices.Notices().empty());
}

TEST_F(ConnectionSlots, StoringASocketInAWindowWithoutRecordClosesItWith10068) {
  TestTcpServer server([](TestTcpServer::Peer& peer) { peer.WaitForClose(); });
  MemoryDisplay other;
  platform::Socket s = ConnectTo(server);
  // Storing into a window without a record returns 0, sets that socket error and still closes the
  // socket.
  EXPECT_EQ(SetWindowSocket(other.Window(), s), 0);
  EXPECT_EQ(platform::LastSocketError(), 10068);
  EXPECT_TRUE(server.WaitServed(1));  // the server saw the connection end
}

TEST_F(ConnectionSlots, StoreReadAndCloseTheWindowsConnection) {
  TestTcpServer server([](TestTcpServer::Peer& peer) { peer.WaitForClose(); });
  platform::Socket s = ConnectTo(server);
  ASSERT_EQ(SetWindowSocket(Window(), s), 1);
  EXPECT_EQ(WindowSocket(Window()), s);
  EXPECT_TRUE(IsWindowConnection(Window(), s));
  CloseWindowConnection(Window());
  EXPECT_EQ(WindowSocket(Window()), platform::kNoSocket);
  EXPECT_FALSE(IsWindowConnection(Window(), s));  // closed, no call held it: the handle is free for others
  EXPECT_TRUE(server.WaitServed(1));
  EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"SocketClosed"}));
  CloseWindowConnection(Window());  // nothing more to close
  EXPECT_EQ(StatusTexts().size(), 1u);
}

TEST_F(ConnectionSlots, ReconnectRequestIsTakenOnce) {
  EXPECT_FALSE(TakeReconnectRequest(Window()));
  // A request sets the slot to 1 and taking it clears it, so the second take is false.
  RequestReconnect(Window());
  EXPECT_EQ(ReadWindowSlot(Window(), kSlotReconnect), 1);
  EXPECT_TRUE(TakeReconnectRequest(Window()));
  EXPECT_FALSE(TakeReconnectRequest(Window()));
}

TEST_F(ConnectionSlots, DispatchHoldFollowsThePauseCount) {
  EXPECT_FALSE(DispatchHeld(Window()));
  // The hold counts up and down, and dispatch is held while it is above zero. AddWindowSlot
  // returns the new value, 0 after the last release.
  AddWindowSlot(Window(), kSlotHold, 1);
  AddWindowSlot(Window(), kSlotHold, 1);
  EXPECT_TRUE(DispatchHeld(Window()));
  AddWindowSlot(Window(), kSlotHold, -1);
  EXPECT_TRUE(DispatchHeld(Window()));
  EXPECT_EQ(AddWindowSlot(Window(), kSlotHold, -1), 0);
  EXPECT_FALSE(DispatchHeld(Window()));
}

TEST_F(ConnectionSlots, SlotsChangeSafelyFromManyThreads) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      // Four threads adding 2000 each must total 8000; a lost update would show as less.
      for (int i = 0; i < 2000; ++i) AddWindowSlot(Window(), kSlotLineCount, 1);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(ReadWindowSlot(Window(), kSlotLineCount), 8000);
}

TEST_F(ConnectionSlots, ReportFailureAfterTheProgramClosedTheConnection) {
  // A socket error is pending, yet with the close requested, the program's own disconnect is what
  // gets reported.
  platform::SetLastSocketError(10038);
  WriteWindowSlot(Window(), kSlotCloseState, kCloseRequested);
  ReportFailure(Window(), false, "Chat", "receiving data");  // the user's disconnect: reported once
  ReportFailure(Window(), false, "Chat", "sending data");    // anything later: not connected
  EXPECT_EQ(Notices(), (std::vector<std::string>{"ConnectionClosed", "NotConnected"}));
  // The first report moves the state from requested to reported. That is what makes every later
  // failure report NotConnected.
  EXPECT_EQ(ReadWindowSlot(Window(), kSlotCloseState), kCloseReported);
}

TEST_F(ConnectionSlots, ReportFailureWithASocketErrorOrNone) {
  // Only the call made with an error pending produces a notice, naming the action, the detail and
  // the error.
  platform::SetLastSocketError(10054);
  ReportFailure(Window(), true, "Chat", "receiving data");
  platform::SetLastSocketError(0);
  ReportFailure(Window(), true, "Chat", "receiving data");  // no error pending: nothing
  EXPECT_EQ(Notices(),
            (std::vector<std::string>{"TransferFailed action=Chat|detail=receiving data|error=10054"}));
}

TEST_F(ConnectionSlots, SendingWhileNotConnectedSaysSo) {
  // An unconnected window gives kNoSocket. Sending on it returns 0 and adds a NotConnected notice.
  EXPECT_EQ(SendAllReported(Window(), WindowSocket(Window()), "x", 1, "send a message"), 0);
  EXPECT_EQ(Notices(), (std::vector<std::string>{"NotConnected"}));
}

// A worker's own socket failing while the chat is disconnected is reported
// with its real cause, not as the chat's disconnection.
TEST_F(ConnectionSlots, WorkerFailureInAWindowWithoutConnectionNamesTheCause) {
  char buffer[4];
  // This handle value is no socket. The receive fails with -1, and since the window has no
  // connection, the notice names the error.
  EXPECT_EQ(RecvAll(Window(), 0x7FFFFFF0, buffer, 4, "Update"), -1);
  EXPECT_EQ(Notices(),
            (std::vector<std::string>{"TransferFailed action=Update|detail=receiving data|error=10038"}));
}

// Once the program has closed the window's connection for good, its handle
// value belongs to nobody (or to the next socket opened): a failure on that
// value is a worker's own and is reported with its cause.
TEST_F(ConnectionSlots, AClosedConnectionsHandleIsNoLongerTheWindows) {
  TestTcpServer server([](TestTcpServer::Peer& peer) { peer.WaitForClose(); });
  platform::Socket s = ConnectTo(server);
  ASSERT_EQ(SetWindowSocket(Window(), s), 1);
  // Closing makes the handle value no longer the window's, so the failure below is reported as the
  // worker's own.
  CloseWindowConnection(Window());
  ASSERT_TRUE(server.WaitServed(1));
  EXPECT_FALSE(IsWindowConnection(Window(), s));
  char buffer[4];
  EXPECT_EQ(RecvAll(Window(), s, buffer, 4, "Update"), -1);
  EXPECT_EQ(Notices(),
            (std::vector<std::string>{"TransferFailed action=Update|detail=receiving data|error=10038"}));
}

// The reader and senders may fail on the closed connection at the same
// moment: the user's disconnect is reported once, the other calls say
// "Not connected.".
TEST_F(ConnectionSlots, TheUsersDisconnectIsReportedOnceByCallsFailingTogether) {
  // Each trial sets the close state back to requested and releases four callers together. Exactly
  // one of their reports must be ConnectionClosed.
  constexpr int kTrials = 5000;
  constexpr int kCallers = 4;
  std::atomic<int> round{0};
  std::atomic<int> done{0};
  auto caller = [&](const char* detail) {
    for (int r = 1; r <= kTrials; ++r) {
      while (round.load() < r) std::this_thread::yield();
      ReportFailure(Window(), false, "Chat", detail);
      done.fetch_add(1);
    }
  };
  std::vector<std::thread> callers;
  for (int c = 0; c < kCallers; ++c) callers.emplace_back(caller, c == 0 ? "receiving data" : "sending data");
  int wrong = 0;
  for (int r = 1; r <= kTrials; ++r) {
    // Clears the previous trial's notices before arming the next one.
    TakeNotices();
    WriteWindowSlot(Window(), kSlotCloseState, kCloseRequested);
    round.store(r);
    while (done.load() < kCallers * r) std::this_thread::yield();
    int closed = 0;
    for (const std::string& line : Notices()) closed += line == "ConnectionClosed";
    // Counts a trial as wrong when the disconnect was reported zero times or more than once.
    if (closed != 1) ++wrong;
  }
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(wrong, 0) << "trials where the disconnect was not reported exactly once";
}
