#pragma once
// The chat transport over the connection held in a window's slot record.
// Each call holds the connection open while it runs (ConnectionUse), so a
// disconnect from another thread wakes it and the socket is closed only after
// it has let go. Failures are reported in that window by the network layer.
#include "platform/post.h"
#include "protocol/chat_transport.h"

class SocketTransport : public ChatTransport {
 public:
  // How often an idle wait runs the session's timed work.
  static constexpr int kIdleStepMs = 250;
  // `idleStepMs` is the program's kIdleStepMs; a test may make the steps so
  // long that only a wake or data can end a wait in its time.
  explicit SocketTransport(platform::Window window, int idleStepMs = kIdleStepMs)
      : window_(window), idleStepMs_(idleStepMs) {}

  bool HasSocket() override;
  bool WaitForData(const std::function<void()>& whileIdle = {}, SocketWake* wake = nullptr) override;
  std::shared_ptr<SocketWake> MakeWake() override;
  int Receive(uint8_t* buffer, size_t length, const char* label) override;
  int SendAll(const uint8_t* data, size_t length, const char* label) override;
  bool DispatchHeld() override;
  void RequestReconnect() override;
  bool TakeReconnectRequest() override;

 private:
  platform::Window window_;
  int idleStepMs_;
};
