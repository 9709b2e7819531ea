#pragma once
// A local web server whose answer waits until the test lets it go, so that a
// test can look at the program in the middle of a fetch. Each connection
// reads the request, then holds (at most TestTcpServer::kWaitMs, so a test
// that fails before letting go still ends) and answers with the reply.
#include <atomic>
#include <string>

#include "tests/support/tcp_test_server.h"

class HeldReplyServer {
 public:
  explicit HeldReplyServer(std::string reply)
      : server_([this, reply](TestTcpServer::Peer& peer) {
          peer.ReadUntil("\r\n\r\n");
          asked_.fetch_add(1);
          WaitUntil([this] { return released_.load(); });
          peer.Send(reply);
          peer.Close();
        }) {}
  ~HeldReplyServer() { Release(); }
  HeldReplyServer(const HeldReplyServer&) = delete;
  HeldReplyServer& operator=(const HeldReplyServer&) = delete;

  bool Listening() const { return server_.Listening(); }
  uint16_t Port() const { return server_.Port(); }
  std::string Address(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(server_.Port()) + path;
  }
  // Requests that arrived (and are held until Release).
  int Asked() const { return asked_.load(); }
  // Lets every held answer go, and the ones to come.
  void Release() { released_.store(true); }
  bool WaitServed(int count) const { return server_.WaitServed(count); }

 private:
  std::atomic<int> asked_{0};
  std::atomic<bool> released_{false};
  TestTcpServer server_;  // last: its thread ends before the flags go
};
