/*
 * Reads a socket's IPv4 peer address and waits for a socket to become writable.
 */
#include <winsock2.h>

#include "platform/sockets.h"

namespace platform {
namespace {
// Socket keeps the handle in its low 32 bits, which are widened back to a SOCKET.
SOCKET Handle(Socket socket) { return static_cast<SOCKET>(static_cast<uintptr_t>(static_cast<uint32_t>(socket))); }
}  // namespace

uint32_t SocketPeerAddress(Socket socket) {
  sockaddr_in sa{};
  int size = sizeof sa;
  // Gives 0 on failure or for a peer that is not IPv4; the address stays in network byte order.
  if (getpeername(Handle(socket), reinterpret_cast<sockaddr*>(&sa), &size) != 0 || sa.sin_family != AF_INET) return 0;
  return sa.sin_addr.s_addr;
}

// A failed connection shows in the exception set; the send then says why.
int WaitSocketWritable(Socket socket, int timeoutMs) {
  fd_set writable, failed;
  FD_ZERO(&writable);
  FD_SET(Handle(socket), &writable);
  FD_ZERO(&failed);
  FD_SET(Handle(socket), &failed);
  timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  // Windows ignores the first argument; a negative timeout waits without limit.
  int r = select(0, nullptr, &writable, &failed, timeoutMs < 0 ? nullptr : &limit);
  if (r == SOCKET_ERROR) {
    SetLastSocketError(WSAGetLastError());
    return -1;
  }
  // Either set counts, so 1 covers both a writable socket and a failed one.
  return r > 0 ? 1 : 0;
}

}  // namespace platform
