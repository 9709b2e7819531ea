/*
 * Asks the system for a socket's IPv4 peer address and sets a send timeout, converting
 * milliseconds into the seconds-and-microseconds form setsockopt takes.
 */
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>

#include "platform/sockets.h"

namespace platform {

uint32_t SocketPeerAddress(Socket socket) {
  sockaddr_in sa{};
  socklen_t size = sizeof sa;
  if (getpeername(socket, reinterpret_cast<sockaddr*>(&sa), &size) != 0 || sa.sin_family != AF_INET) return 0;
  return sa.sin_addr.s_addr;
}

bool SetSocketSendTimeout(Socket socket, unsigned timeoutMs) {
  timeval tv{};
  // For example 2500 ms gives 2 s here and 500000 µs below.
  tv.tv_sec = timeoutMs / 1000;
  tv.tv_usec = static_cast<suseconds_t>((timeoutMs % 1000) * 1000);
  return setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv) == 0;
}

}  // namespace platform
