#pragma once
// The chat transport over the socket held in a window's connection slot.
// Failures are reported in that window by the network layer.
#include "platform/post.h"
#include "protocol/chat_transport.h"

class SocketTransport : public ChatTransport {
 public:
  explicit SocketTransport(platform::Window window) : window_(window) {}

  bool HasSocket() override;
  bool WaitForData() override;
  int Receive(uint8_t* buffer, size_t length, const char* label) override;
  int SendAll(const uint8_t* data, size_t length, const char* label) override;
  bool DispatchHeld() override;
  void RequestReconnect() override;
  bool TakeReconnectRequest() override;

 private:
  platform::Window window_;
};
