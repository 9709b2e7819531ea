/*
 * Reads a socket's IPv4 peer address and sets its send timeout, with the handle taken from the low
 * 32 bits of Socket.
 */
#include <winsock2.h>

#include "platform/sockets.h"

namespace platform {

uint32_t SocketPeerAddress(Socket socket) {
  sockaddr_in sa{};
  int size = sizeof sa;
  if (getpeername(static_cast<SOCKET>(static_cast<uintptr_t>(static_cast<uint32_t>(socket))), reinterpret_cast<sockaddr*>(&sa), &size) != 0 ||
      sa.sin_family != AF_INET)
    return 0;
  // In network byte order; 0 on failure or for a non-IPv4 peer.
  return sa.sin_addr.s_addr;
}

bool SetSocketSendTimeout(Socket socket, unsigned timeoutMs) {
  // Passed to the system in milliseconds as a DWORD; 0 means no timeout.
  DWORD ms = timeoutMs;
  return setsockopt(static_cast<SOCKET>(static_cast<uintptr_t>(static_cast<uint32_t>(socket))), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&ms),
                    sizeof ms) == 0;
}

}  // namespace platform
