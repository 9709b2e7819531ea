#pragma once
// The byte stream under a chat connection. The protocol never knows whether it
// talks to a socket (socket_transport.h) or to bytes in memory
// (memory_transport.h, for tests, fuzzing and benchmarks).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class SocketWake;

class ChatTransport {
 public:
  virtual ~ChatTransport() = default;

  // True while the connection still holds its socket (the program has not
  // closed it).
  virtual bool HasSocket() = 0;

  // Blocks until at least one byte can be read, leaving it unread. False when
  // the connection is closed or failed. `whileIdle` (the session's own lines
  // and timed work) runs on the calling thread before the wait, again at once
  // whenever `wake` (one of MakeWake's, or nullptr) is raised, and about every
  // 250 ms while no data comes.
  virtual bool WaitForData(const std::function<void()>& whileIdle = {}, SocketWake* wake = nullptr) = 0;
  // A wake that ends this transport's waits for data early (net/socket_wake.h);
  // nullptr for a transport whose waits never block.
  virtual std::shared_ptr<SocketWake> MakeWake() = 0;

  // Reads until `length` bytes have arrived. Returns `length`; fewer (possibly
  // 0) when the peer closed early; or -1 after an error, which the transport
  // has already reported to the user with `label`.
  virtual int Receive(uint8_t* buffer, size_t length, const char* label) = 0;

  // Sends all `length` bytes. Returns 1, or 0 after a failure, which the
  // transport has reported with `label` and the words "sending data".
  virtual int SendAll(const uint8_t* data, size_t length, const char* label) = 0;

  // True while the user interface holds incoming handling.
  virtual bool DispatchHeld() = 0;

  // A handler asks the session to connect again; taking the request clears it.
  virtual void RequestReconnect() = 0;
  virtual bool TakeReconnectRequest() = 0;
};
