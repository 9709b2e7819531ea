#pragma once
// The chat transport over the connection held in a window's slot record.
// Each call holds the connection open while it runs (ConnectionUse), so a
// disconnect from another thread wakes it and the socket is closed only after
// it has let go. Failures are reported in that window by the network layer.
#include "platform/post.h"
#include "protocol/chat_transport.h"

class SocketTransport : public ChatTransport {
 public:
  explicit SocketTransport(platform::Window window) : window_(window) {}

  bool HasSocket() override;
  bool WaitForData(const std::function<void()>& whileIdle = {}) override;
  int Receive(uint8_t* buffer, size_t length, const char* label) override;
  int SendAll(const uint8_t* data, size_t length, const char* label) override;
  bool DispatchHeld() override;
  void RequestReconnect() override;
  bool TakeReconnectRequest() override;

 private:
  platform::Window window_;
};
