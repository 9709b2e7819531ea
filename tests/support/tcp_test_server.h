#pragma once
// A TCP server on 127.0.0.1 for tests of network clients, in every build: it
// accepts connections one after the other and runs a script for each on a
// thread of its own, talking to the client with the platform's socket calls
// (never through the program's own transfer functions, so the program's
// activity counters see only the client). Every wait of a script is bounded,
// and the server stops and joins its thread when it goes away.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/sockets.h"

class TestTcpServer {
 public:
  // One accepted connection as a script sees it. Everything read is recorded.
  class Peer {
   public:
    Peer(platform::Socket socket, const std::atomic<bool>& stopping);
    ~Peer();
    // Reads `count` bytes (fewer when the client closes or the wait ends).
    std::string Read(size_t count, int timeoutMs = kWaitMs);
    // Reads until the text ends with `marker` (or `limit` bytes, or the end).
    std::string ReadUntil(std::string_view marker, size_t limit = 65536, int timeoutMs = kWaitMs);
    // Reads whatever arrives until the client closes.
    std::string ReadUntilClosed(size_t limit = 1 << 20, int timeoutMs = kWaitMs);
    bool Send(std::string_view bytes);
    // Waits until the client has closed its end; true when it did.
    bool WaitForClose(int timeoutMs = kWaitMs);
    // Closes now (the client sees the end of the stream).
    void Close();
    // Copies the client's bytes back until it closes.
    void Echo();
    const std::string& Received() const { return received_; }
    platform::Socket Handle() const { return socket_; }

   private:
    // One receive of at most `count` bytes: > 0 bytes, 0 end of stream, -1 error, -2 time out.
    int ReadSome(char* buffer, size_t count, int timeoutMs);
    platform::Socket socket_;
    const std::atomic<bool>& stopping_;
    std::string received_;
  };
  using Script = std::function<void(Peer&)>;
  static constexpr int kWaitMs = 10000;

  // Listens on a free port (or on `port`) of 127.0.0.1 and serves every
  // connection with `script`.
  explicit TestTcpServer(Script script, uint16_t port = 0);
  ~TestTcpServer();
  TestTcpServer(const TestTcpServer&) = delete;
  TestTcpServer& operator=(const TestTcpServer&) = delete;

  // False when the server could not listen.
  bool Listening() const { return listener_ != platform::kNoSocket; }
  uint16_t Port() const { return port_; }
  // Connections accepted so far.
  int Accepted() const { return accepted_.load(); }
  // Waits until `count` connections have run their scripts to the end.
  bool WaitServed(int count, int timeoutMs = kWaitMs) const;
  // What each served connection's client sent, in order.
  std::vector<std::string> Transcripts() const;

  // A script that echoes every byte until the client closes.
  static Script EchoScript();

 private:
  void Run();

  Script script_;
  platform::Socket listener_ = platform::kNoSocket;
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> accepted_{0};
  std::atomic<int> served_{0};
  mutable std::mutex lock_;
  std::vector<std::string> transcripts_;
  std::thread thread_;
};

// 127.0.0.1 in network order.
uint32_t LoopbackAddress();
// A port of 127.0.0.1 that nobody listens on (connections are refused).
uint16_t UnusedPort();
// Starts the socket library for one test (Windows) and releases it after.
class SocketLibraryForTest {
 public:
  SocketLibraryForTest();
  ~SocketLibraryForTest();
};
// Waits (polling every 5 ms, at most `timeoutMs`) until `condition` holds.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = TestTcpServer::kWaitMs);
