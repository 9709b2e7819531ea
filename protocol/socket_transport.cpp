#include "protocol/socket_transport.h"

#include "net/connection_slots.h"
#include "net/socket_wake.h"
#include "net/transfer.h"
#include "platform/sockets.h"

bool SocketTransport::HasSocket() { return WindowSocket(window_) != platform::kNoSocket; }

// Each step also looks whether the connection was taken away (a platform
// whose shutdown does not wake a waiting call still ends the wait).
bool SocketTransport::WaitForData(const std::function<void()>& whileIdle, SocketWake* wake) {
  ConnectionUse use(window_);
  platform::Socket socket = use.Socket();
  const platform::Socket woken = wake ? wake->Watched() : platform::kNoSocket;
  for (;;) {
    if (whileIdle) whileIdle();
    if (use.Taken()) return false;
    int ready = platform::WaitSocketsReadable(socket, woken, idleStepMs_);
    if (ready < 0) return false;
    if (ready & platform::kSecondReadable) wake->Clear();  // before whileIdle looks again
    if (ready & platform::kFirstReadable) break;
  }
  uint8_t byte;
  return PeekSome(socket, &byte, 1) >= 1;
}

std::shared_ptr<SocketWake> SocketTransport::MakeWake() {
  auto wake = std::make_shared<SocketWake>();
  return wake->Ready() ? wake : nullptr;  // without its pair the steps still end each wait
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
