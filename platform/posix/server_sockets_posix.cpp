/*
 * Reports a socket's IPv4 peer and waits, through poll, until a socket can take more data, keeping
 * failures in the calling thread's last socket error.
 */
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "platform/sockets.h"

namespace platform {

uint32_t SocketPeerAddress(Socket socket) {
  sockaddr_in sa{};
  socklen_t size = sizeof sa;
  if (getpeername(socket, reinterpret_cast<sockaddr*>(&sa), &size) != 0 || sa.sin_family != AF_INET) return 0;
  return sa.sin_addr.s_addr;
}

int WaitSocketWritable(Socket socket, int timeoutMs) {
  pollfd entry{socket, POLLOUT, 0};
  for (;;) {
    int r = poll(&entry, 1, timeoutMs < 0 ? -1 : timeoutMs);
    if (r < 0 && errno == EINTR) continue;
    // Any poll failure other than an interrupt, or an invalid descriptor, is recorded as
    // not-a-socket; error or hang-up events without POLLNVAL still return 1.
    if (r < 0 || (r > 0 && (entry.revents & POLLNVAL))) {
      SetLastSocketError(kSockNotSocket);
      return -1;
    }
    return r > 0 ? 1 : 0;
  }
}

}  // namespace platform
