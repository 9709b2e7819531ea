#pragma once
// The connection to a proxy as the handshakes see it. The program talks to a
// socket (SocketChannel); the fuzz targets feed the same handshakes from
// memory, so every reply parser is exercised exactly as it runs.
#include <cstddef>

#include "platform/sockets.h"

class ProxyChannel {
 public:
  enum class Wait { Ready, TimedOut, Closed, Failed };

  virtual ~ProxyChannel() = default;
  // Sends every byte; false on failure (the socket error is recorded).
  virtual bool SendAll(const void* data, size_t length) = 0;
  // Waits at most `seconds` for data: Ready when bytes are waiting, Closed when
  // the peer ended the stream, Failed on an error (recorded).
  virtual Wait WaitForData(int seconds) = 0;
  // Takes up to `length` bytes (blocking until some arrive): the count, 0 at
  // the end of the stream, -1 on an error (recorded).
  virtual int ReadSome(void* buffer, size_t length) = 0;
  // The bytes waiting now, without blocking.
  virtual int Waiting() = 0;
};

class SocketChannel : public ProxyChannel {
 public:
  explicit SocketChannel(platform::Socket socket) : socket_(socket) {}
  bool SendAll(const void* data, size_t length) override;
  Wait WaitForData(int seconds) override;
  int ReadSome(void* buffer, size_t length) override;
  int Waiting() override;

 private:
  platform::Socket socket_;
};
