#include "net/transfer.h"

#include <thread>

#include "net/connection_slots.h"
#include "net/net_activity.h"
#include "tests/unit/net/net_fixture.h"

namespace {

class Transfer : public NetTest {
 protected:
  // A client socket connected to `server`.
  platform::Socket Connect(const TestTcpServer& server) {
    platform::Socket s = platform::OpenTcpSocket();
    EXPECT_TRUE(platform::ConnectSocket(s, LoopbackAddress(), server.Port()));
    return s;
  }
  std::vector<Post> ActivityPosts() const {
    std::vector<Post> found;
    for (const Post& p : Posts())
      if (p.message == kActivityMessage) found.push_back(p);
    return found;
  }
};

const std::vector<unsigned> kFullSchedule = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048};

}  // namespace

TEST_F(Transfer, ReceiveThatWouldBlockTwelveTimesGivesUpAfterTheDoublingPauses) {
  TestTcpServer server([](TestTcpServer::Peer& peer) { peer.WaitForClose(); });
  platform::Socket s = Connect(server);
  ASSERT_TRUE(platform::SetSocketNonBlocking(s, true));
  char buffer[8];
  EXPECT_EQ(RecvSome(s, buffer, sizeof buffer), -1);
  EXPECT_EQ(platform::LastSocketError(), 10035);
  EXPECT_EQ(Sleeps(), kFullSchedule);  // 4095 ms asleep in all
  CloseQuiet(s);
}

TEST_F(Transfer, ReceiveRetriesUntilDataArrives) {
  std::atomic<bool> sendNow{false};
  TestTcpServer server([&](TestTcpServer::Peer& peer) {
    WaitUntil([&] { return sendNow.load(); });
    peer.Send("late");
    peer.WaitForClose();
  });
  platform::Socket s = Connect(server);
  ASSERT_TRUE(platform::SetSocketNonBlocking(s, true));
  OnSleep([&](unsigned ms) {
    if (ms == 4) {  // the third pause: the data comes, and is there when it ends
      sendNow = true;
      WaitUntil([&] { return platform::SocketBytesWaiting(s) >= 4; });
    }
  });
  char buffer[8] = {};
  EXPECT_EQ(RecvSome(s, buffer, sizeof buffer), 4);
  EXPECT_EQ(std::string(buffer, 4), "late");
  EXPECT_EQ(Sleeps(), (std::vector<unsigned>{1, 2, 4}));
  CloseQuiet(s);
}

TEST_F(Transfer, SendRetriesWhileTheBuffersAreFull) {
  std::atomic<bool> drain{false};
  TestTcpServer server([&](TestTcpServer::Peer& peer) {
    WaitUntil([&] { return drain.load(); });
    peer.ReadUntilClosed(64 << 20);
  });
  platform::Socket s = Connect(server);
  ASSERT_TRUE(platform::SetSocketNonBlocking(s, true));
  const std::string chunk(65536, 'x');
  while (platform::SendOnce(s, chunk.data(), static_cast<int>(chunk.size())) > 0) {
  }
  ASSERT_EQ(platform::LastSocketError(), 10035);
  OnSleep([&](unsigned ms) {
    if (ms == 2) {
      drain = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));  // room opens while "asleep"
    }
  });
  EXPECT_GT(SendSome(s, chunk.data(), static_cast<int>(chunk.size())), 0);
  std::vector<unsigned> sleeps = Sleeps();
  ASSERT_GE(sleeps.size(), 2u);
  EXPECT_EQ(sleeps[0], 1u);
  EXPECT_EQ(sleeps[1], 2u);
  CloseQuiet(s);
}

TEST_F(Transfer, OtherFailuresAreNotRetried) {
  char buffer[4];
  EXPECT_EQ(RecvSome(0x7FFFFFF0, buffer, sizeof buffer), -1);
  EXPECT_EQ(SendSome(0x7FFFFFF0, buffer, sizeof buffer), -1);
  EXPECT_TRUE(Sleeps().empty());
}

TEST_F(Transfer, RecvAllReturnsWhatCameWhenThePeerClosesEarly) {
  TestTcpServer server([](TestTcpServer::Peer& peer) {
    peer.Send("abcd");
    peer.Close();
  });
  platform::Socket s = Connect(server);
  char buffer[10] = {};
  EXPECT_EQ(RecvAll(Window(), s, buffer, 10, "Read"), 4);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  EXPECT_EQ(RecvAll(Window(), s, buffer, 10, "Read"), 0);
  EXPECT_TRUE(Notices().empty());
  CloseQuiet(s);
}

TEST_F(Transfer, RecvAllCollectsALongStreamAndStopsAtTheLength) {
  std::string big;
  for (int i = 0; i < 100000; ++i) big += static_cast<char>('a' + i % 26);
  TestTcpServer server([&](TestTcpServer::Peer& peer) {
    for (size_t at = 0; at < big.size(); at += 777) peer.Send(big.substr(at, 777));
    peer.Send("TAIL");
    peer.WaitForClose();
  });
  platform::Socket s = Connect(server);
  std::string got(big.size(), '\0');
  ASSERT_EQ(RecvAll(Window(), s, got.data(), static_cast<int>(got.size()), "Read"), static_cast<int>(big.size()));
  EXPECT_EQ(got, big);
  char tail[4];
  EXPECT_EQ(RecvAll(Window(), s, tail, 4, "Read"), 4);
  EXPECT_EQ(std::string(tail, 4), "TAIL");
  CloseQuiet(s);
}

TEST_F(Transfer, FailuresOfAWorkersOwnSocketAreReportedWithTheSocketError) {
  char buffer[4];
  EXPECT_EQ(RecvAll(Window(), 0x7FFFFFF0, buffer, 4, "Read Profile"), -1);
  EXPECT_EQ(SendAllReported(Window(), 0x7FFFFFF0, "x", 1, "Group Ignore"), 0);
  EXPECT_EQ(Notices(), (std::vector<std::string>{
                           "TransferFailed action=Read Profile|detail=receiving data|error=10038",
                           "TransferFailed action=Group Ignore|detail=sending data|error=10038",
                       }));
}

TEST_F(Transfer, SendAllSendsEverythingAndAcceptsNothing) {
  TestTcpServer server([](TestTcpServer::Peer& peer) { peer.ReadUntilClosed(); });
  platform::Socket s = Connect(server);
  std::string data(300000, 'q');
  EXPECT_EQ(SendAll(s, data.data(), static_cast<int>(data.size())), 1);
  EXPECT_EQ(SendAll(s, nullptr, 0), 1);
  CloseQuiet(s);
  ASSERT_TRUE(server.WaitServed(1));
  EXPECT_EQ(server.Transcripts().at(0), data);
}

TEST_F(Transfer, WaitReadableCountsWaitingBytesAndTimesOut) {
  std::atomic<bool> closeNow{false};
  TestTcpServer server([&](TestTcpServer::Peer& peer) {
    peer.Send("12345");
    WaitUntil([&] { return closeNow.load(); });
    peer.Close();
  });
  platform::Socket s = Connect(server);
  EXPECT_TRUE(WaitUntil([&] { return platform::SocketBytesWaiting(s) == 5; }));
  EXPECT_EQ(WaitReadable(s, 0, false), 5);
  char buffer[5];
  ASSERT_EQ(RecvAll(Window(), s, buffer, 5, "Read"), 5);
  EXPECT_EQ(WaitReadable(s, 0, false), 0);  // nothing waiting, no wait
  EXPECT_EQ(WaitReadable(s, 1, false), 0);  // one second, nothing comes
  closeNow = true;
  EXPECT_EQ(WaitReadable(s, 10, true), 0);  // the peer closed without sending
  EXPECT_EQ(WaitReadable(0x7FFFFFF0, 0, false), -1);
  CloseQuiet(s);
}

TEST_F(Transfer, CloseQuietKeepsTheErrorAndClosesTheConnection) {
  TestTcpServer server([](TestTcpServer::Peer& peer) { peer.WaitForClose(); });
  platform::Socket s = Connect(server);
  platform::SetLastSocketError(10061);
  EXPECT_EQ(CloseQuiet(s), platform::kNoSocket);
  EXPECT_EQ(platform::LastSocketError(), 10061);
  EXPECT_TRUE(server.WaitServed(1));  // the peer saw the end of the stream
  EXPECT_EQ(CloseQuiet(platform::kNoSocket), platform::kNoSocket);
}

// Here the test takes each message as the window does.
TEST_F(Transfer, ActivityMessagesMarkTheFirstStartAndTheLastEnd) {
  std::atomic<bool> answer{false};
  TestTcpServer slow([&](TestTcpServer::Peer& peer) {
    WaitUntil([&] { return answer.load(); });
    peer.Send("z");
    peer.WaitForClose();
  });
  TestTcpServer quick([](TestTcpServer::Peer& peer) {
    peer.Send("y");
    peer.WaitForClose();
  });
  platform::Socket a = Connect(slow);
  platform::Socket b = Connect(quick);
  int first = 0;
  std::thread reader([&] {
    char c;
    first = RecvSome(a, &c, 1);
  });
  ASSERT_TRUE(WaitUntil([&] { return ActivityPosts().size() == 1; }));
  ActivitySince since = TakeActivity(true);
  EXPECT_TRUE(since.started);
  EXPECT_FALSE(since.idle);
  char c;
  EXPECT_EQ(RecvSome(b, &c, 1), 1);  // a second receive while one runs: no message
  EXPECT_EQ(SendSome(b, "s", 1), 1);
  since = TakeActivity(false);  // the send's end folded into its start's message
  EXPECT_TRUE(since.started);
  EXPECT_TRUE(since.idle);
  answer = true;
  reader.join();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(ReceivesInProgress(), 0);
  EXPECT_EQ(SendsInProgress(), 0);
  std::vector<Post> posts = ActivityPosts();
  ASSERT_EQ(posts.size(), 3u);
  auto expect = [&](const Post& p, uintptr_t receive, intptr_t started) {
    EXPECT_EQ(p.window, App().mainWindow);
    EXPECT_EQ(p.wParam, receive);
    EXPECT_EQ(p.lParam, started);
  };
  expect(posts[0], 1, 1);  // the blocked receive began
  expect(posts[1], 0, 1);  // the send began
  expect(posts[2], 1, 0);  // the last receive ended
  since = TakeActivity(true);
  EXPECT_FALSE(since.started);
  EXPECT_TRUE(since.idle);
  CloseQuiet(a);
  CloseQuiet(b);
}

// Receives on several threads while the window has not taken the message: one
// message in all, and what the window then reads says a call began and none
// runs. The window's taking re-arms the next message.
TEST_F(Transfer, ABurstOfCallsLeavesOneActivityMessageWaiting) {
  TestTcpServer server([](TestTcpServer::Peer& peer) {
    peer.Send(std::string(4001, 'x'));
    peer.WaitForClose();
  });
  platform::Socket s = Connect(server);
  std::vector<std::thread> readers;
  std::atomic<int> got{0};
  for (int t = 0; t < 4; ++t)
    readers.emplace_back([&] {
      char c;
      for (int i = 0; i < 1000; ++i) got += RecvSome(s, &c, 1);
    });
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(got.load(), 4000);
  EXPECT_EQ(ActivityPosts().size(), 1u);
  ActivitySince since = TakeActivity(true);
  EXPECT_TRUE(since.started);
  EXPECT_TRUE(since.idle);
  EXPECT_EQ(SendSome(s, "s", 1), 1);
  EXPECT_EQ(SendSome(s, "s", 1), 1);
  char c;
  EXPECT_EQ(RecvSome(s, &c, 1), 1);
  ASSERT_EQ(ActivityPosts().size(), 3u);  // one send message, one receive message
  CloseQuiet(s);
}

// The user's disconnect from another thread while the reader waits on the
// window's connection: the reader's receive fails as the program's own
// disconnect (the same on every platform, whatever error or end of stream the
// wake-up brings), nothing is retried, and the handle stays the reader's until
// it lets go, so no other socket can take it over meanwhile.
TEST_F(Transfer, ADisconnectFromAnotherThreadEndsTheReaderWhoseHandleStaysValid) {
  TestTcpServer server([](TestTcpServer::Peer& peer) { peer.WaitForClose(); });
  AttachConnectionSlots(Window());
  platform::Socket s = Connect(server);
  ASSERT_EQ(SetWindowSocket(Window(), s), 1);
  std::atomic<bool> returned{false};
  std::atomic<bool> letGo{false};
  int result = 0;
  std::thread reader([&] {
    ConnectionUse use(Window());
    char buffer[20];
    result = RecvAll(Window(), use.Socket(), buffer, sizeof buffer, "Read packet header");
    returned = true;
    WaitUntil([&] { return letGo.load(); });
  });
  ASSERT_TRUE(WaitUntil([] { return ReceivesInProgress() == 1; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // blocked in the receive
  WriteWindowSlot(Window(), kSlotCloseState, kCloseRequested);  // the user's disconnect
  CloseWindowConnection(Window());
  ASSERT_TRUE(WaitUntil([&] { return returned.load(); }, 5000));
  EXPECT_EQ(result, -1);
  EXPECT_EQ(Notices(), (std::vector<std::string>{"ConnectionClosed"}));
  EXPECT_EQ(ReadWindowSlot(Window(), kSlotCloseState), kCloseReported);
  EXPECT_TRUE(Sleeps().empty());
  EXPECT_GE(platform::SocketBytesWaiting(s), 0) << "closed under the reader";
  letGo = true;
  reader.join();
  DetachConnectionSlots(Window());
}
