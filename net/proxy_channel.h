#pragma once
// The connection to a proxy as the handshakes see it. The program talks to a
// socket (SocketChannel); the fuzz targets feed the same handshakes from
// memory, so every reply parser is exercised exactly as it runs.
#include <chrono>
#include <cstddef>

#include "platform/sockets.h"

// The end of the wait for one proxy reply: [Proxy] ProxTimeout bounds the
// reply as a whole, however its bytes trickle in.
class ReplyDeadline {
 public:
  explicit ReplyDeadline(int seconds);
  // The seconds given (for the time-out line).
  int Seconds() const { return seconds_; }
  // Milliseconds left; 0 once the time is up.
  int RemainingMs() const;

 private:
  int seconds_;
  std::chrono::steady_clock::time_point end_;
};

class ProxyChannel {
 public:
  enum class Wait { Ready, TimedOut, Closed, Failed, Stopped };

  virtual ~ProxyChannel() = default;
  // Sends every byte; false on failure (the socket error is recorded).
  virtual bool SendAll(const void* data, size_t length) = 0;
  // Waits until the deadline for data: Ready when bytes are waiting, Closed
  // when the peer ended the stream, Failed on an error (recorded), Stopped when
  // the attempt was called off (a disconnect, the program closing).
  virtual Wait WaitForData(const ReplyDeadline& deadline) = 0;
  // Takes up to `length` bytes (blocking until some arrive): the count, 0 at
  // the end of the stream, -1 on an error (recorded).
  virtual int ReadSome(void* buffer, size_t length) = 0;
  // The bytes waiting now, without blocking.
  virtual int Waiting() = 0;
};

// A proxy connection opened by this thread (`remember` as given to
// PlainConnect: the chat connection's attempt stops on a disconnect).
class SocketChannel : public ProxyChannel {
 public:
  SocketChannel(platform::Socket socket, bool remember) : socket_(socket), remember_(remember) {}
  bool SendAll(const void* data, size_t length) override;
  // Waits in short steps, so that a disconnect ends it; a wake-up with
  // nothing to read (urgent data) goes back to waiting. Never blocks past the
  // deadline.
  Wait WaitForData(const ReplyDeadline& deadline) override;
  int ReadSome(void* buffer, size_t length) override;
  int Waiting() override;

 private:
  platform::Socket socket_;
  bool remember_;
};
