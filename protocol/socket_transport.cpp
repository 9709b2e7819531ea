#include "protocol/socket_transport.h"

#include "net/connection_slots.h"
#include "net/transfer.h"
#include "platform/sockets.h"

namespace {
// How often the idle reader looks whether the connection was taken away (a
// platform whose shutdown does not wake a waiting call still ends the wait).
constexpr int kIdleStepMs = 250;
}  // namespace

bool SocketTransport::HasSocket() { return WindowSocket(window_) != platform::kNoSocket; }

bool SocketTransport::WaitForData(const std::function<void()>& whileIdle) {
  ConnectionUse use(window_);
  platform::Socket socket = use.Socket();
  for (;;) {
    if (whileIdle) whileIdle();
    if (use.Taken()) return false;
    int ready = platform::WaitSocketReadable(socket, kIdleStepMs);
    if (ready < 0) return false;
    if (ready > 0) break;
  }
  uint8_t byte;
  return PeekSome(socket, &byte, 1) >= 1;
}

int SocketTransport::Receive(uint8_t* buffer, size_t length, const char* label) {
  ConnectionUse use(window_);
  return RecvAll(window_, use.Socket(), buffer, static_cast<int>(length), label);
}

int SocketTransport::SendAll(const uint8_t* data, size_t length, const char* label) {
  ConnectionUse use(window_);
  return SendAllReported(window_, use.Socket(), data, static_cast<int>(length), label);
}

bool SocketTransport::DispatchHeld() { return ::DispatchHeld(window_); }

void SocketTransport::RequestReconnect() { ::RequestReconnect(window_); }

bool SocketTransport::TakeReconnectRequest() { return ::TakeReconnectRequest(window_); }
