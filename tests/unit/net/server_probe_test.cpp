#include "net/server_probe.h"

#include "tests/unit/net/net_fixture.h"

using namespace std::string_literals;

namespace {

class ServerProbe : public NetTest {
 protected:
  // A server on a free port of the YMSG range (below 8001): every port from
  // 8000 down to 1024 is tried, so only a machine whose every one of them is
  // taken has none, and the test then fails saying so.
  std::unique_ptr<TestTcpServer> YmsgRangeServer(TestTcpServer::Script script) {
    for (uint16_t port = 8000; port >= 1024; --port) {
      auto server = std::make_unique<TestTcpServer>(script, port);
      if (server->Listening()) return server;
    }
    ADD_FAILURE() << "every port of 127.0.0.1 from 1024 to 8000 is taken: no server of the YMSG range can listen";
    return nullptr;
  }
  int Probe(uint16_t port) {
    ProbeRequest request;
    request.host = "127.0.0.1";
    request.port = port;
    RunServerProbe(request);
    if (request.state == ProbeRequest::kAnswered) {
      EXPECT_GE(request.ticksAfter, request.ticksBefore);
    }
    return request.state.load();
  }
};

}  // namespace

TEST_F(ServerProbe, ProbeBytes) {
  EXPECT_EQ(ServerProbeBytes(5050), "YMSG\x09\x00\x00\x00\x00\x00\x00\x4C\x00\x00\x00\x00"s + "CRVL");
  App().ymsgVersion10 = 1;
  EXPECT_EQ(ServerProbeBytes(8000).substr(0, 5), "YMSG\x0A"s);
  EXPECT_EQ(ServerProbeBytes(8001), "YCHT\x00\x00\x01\x7D\x00\x00\x00\x71\x00\x00\x00\x04"s + "help");
}

TEST_F(ServerProbe, WhatCountsAsAnAnswer) {
  std::string ymsg = ServerProbeBytes(5050);
  struct Row {
    int port;
    std::string reply;
    bool answered;
  };
  const Row rows[] = {
      {5050, ymsg, true},
      {5050, std::string(20, '\xFF'), true},
      {5050, ymsg.substr(0, 19), false},       // not exactly 20 bytes
      {5050, ymsg + "x", false},
      {5050, "YMSF" + ymsg.substr(4), false},  // a byte below the probe's
      {5050, ymsg.substr(0, 15) + std::string(5, '\0'), true},  // only 15 bytes compared
      {8001, "x", true},
      {8002, "", false},
  };
  for (const Row& row : rows) EXPECT_EQ(ProbeAnswered(row.port, ServerProbeBytes(row.port), row.reply), row.answered);
}

TEST_F(ServerProbe, YchtServerThatAnswers) {
  TestTcpServer server([](TestTcpServer::Peer& peer) {
    peer.Read(20);
    peer.Send("YCHT...");
    peer.WaitForClose();
  });
  ASSERT_GE(server.Port(), 8001);  // ephemeral ports lie above the YMSG range
  EXPECT_EQ(Probe(server.Port()), ProbeRequest::kAnswered);
  ASSERT_TRUE(server.WaitServed(1));
  EXPECT_EQ(server.Transcripts()[0], ServerProbeBytes(server.Port()));
}

TEST_F(ServerProbe, ServerThatClosesOrIsNotThere) {
  TestTcpServer server([](TestTcpServer::Peer& peer) { peer.Read(20); });
  EXPECT_EQ(Probe(server.Port()), ProbeRequest::kFailed);
  EXPECT_EQ(Probe(UnusedPort()), ProbeRequest::kFailed);
  EXPECT_TRUE(Notices().empty());  // a probe writes nothing
}

TEST_F(ServerProbe, YmsgServerAnswersWithAHeader) {
  auto answering = YmsgRangeServer([](TestTcpServer::Peer& peer) {
    std::string probe = peer.Read(20);
    probe[11] = '\x57';  // another service, higher
    peer.Send(probe);
    peer.WaitForClose();
  });
  ASSERT_TRUE(answering);
  EXPECT_EQ(Probe(answering->Port()), ProbeRequest::kAnswered);
  answering.reset();
  auto short_ = YmsgRangeServer([](TestTcpServer::Peer& peer) {
    peer.Send(peer.Read(20).substr(0, 12));
    peer.WaitForClose();
  });
  ASSERT_TRUE(short_);
  EXPECT_EQ(Probe(short_->Port()), ProbeRequest::kFailed);
}

TEST_F(ServerProbe, RunsOnAWorker) {
  TestTcpServer server([](TestTcpServer::Peer& peer) {
    peer.Read(20);
    peer.Send("ok");
    peer.WaitForClose();
  });
  auto request = std::make_shared<ProbeRequest>();
  request->host = "localhost";
  request->port = server.Port();
  ASSERT_TRUE(StartServerProbe(request));
  EXPECT_TRUE(WaitUntil([&] { return request->state.load() != ProbeRequest::kRunning; }));
  EXPECT_EQ(request->state.load(), ProbeRequest::kAnswered);
}
