/*
 * Builds the wake pair by listening on a loopback port, connecting one socket to it and accepting
 * the other end, then closes the listener. Both ends are made non-blocking. Any failure closes
 * both ends, so Ready() is false.
 */
#include "net/socket_wake.h"

#include <cstring>

namespace {
uint32_t Loopback() {
  // Copying the bytes in order gives network byte order on any host.
  const unsigned char bytes[4] = {127, 0, 0, 1};
  uint32_t address;
  std::memcpy(&address, bytes, 4);
  return address;
}

void CloseIfOpen(platform::Socket& socket) {
  if (socket != platform::kNoSocket) platform::CloseSocket(socket);
  socket = platform::kNoSocket;
}
}  // namespace

SocketWake::SocketWake() {
  platform::Socket listener = platform::OpenTcpSocket();
  if (listener == platform::kNoSocket) return;
  uint16_t port = 0;
  // Port 0 lets the platform choose a free port, which is read back afterwards; a backlog of 1 is
  // enough for the single connect.
  if (platform::ListenSocket(listener, Loopback(), 0, 1)) port = platform::SocketLocalPort(listener);
  if (port != 0) {
    raised_ = platform::OpenTcpSocket();
    if (raised_ != platform::kNoSocket && platform::ConnectSocket(raised_, Loopback(), port))
      watched_ = platform::AcceptSocket(listener);
  }
  platform::CloseSocket(listener);
  if (watched_ == platform::kNoSocket || !platform::SetSocketNonBlocking(raised_, true) ||
      !platform::SetSocketNonBlocking(watched_, true)) {
    CloseIfOpen(raised_);
    CloseIfOpen(watched_);
  }
}

SocketWake::~SocketWake() {
  CloseIfOpen(raised_);
  CloseIfOpen(watched_);
}

void SocketWake::Raise() {
  if (!Ready()) return;
  const char byte = 1;
  platform::SendOnce(raised_, &byte, 1);
}

void SocketWake::Clear() {
  if (!Ready()) return;
  char bytes[64];
  // Because the socket is non-blocking, the loop ends once the buffer is drained instead of
  // waiting.
  while (platform::RecvOnce(watched_, bytes, sizeof bytes) > 0) {
  }
}
