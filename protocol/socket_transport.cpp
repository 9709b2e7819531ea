#include "protocol/socket_transport.h"

#include "net/connection_slots.h"
#include "net/transfer.h"

bool SocketTransport::HasSocket() { return WindowSocket(window_) != platform::kNoSocket; }

bool SocketTransport::WaitForData() {
  platform::Socket socket = WindowSocket(window_);
  if (socket == platform::kNoSocket) return false;
  uint8_t byte;
  return PeekSome(socket, &byte, 1) >= 1;
}

int SocketTransport::Receive(uint8_t* buffer, size_t length, const char* label) {
  return RecvAll(window_, WindowSocket(window_), buffer, static_cast<int>(length), label);
}

int SocketTransport::SendAll(const uint8_t* data, size_t length, const char* label) {
  return SendAllReported(window_, WindowSocket(window_), data, static_cast<int>(length), label);
}

bool SocketTransport::DispatchHeld() { return ::DispatchHeld(window_); }

void SocketTransport::RequestReconnect() { ::RequestReconnect(window_); }

bool SocketTransport::TakeReconnectRequest() { return ::TakeReconnectRequest(window_); }
