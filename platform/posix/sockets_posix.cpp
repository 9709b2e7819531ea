// BSD sockets with their errors mapped onto the Windows Sockets numbers.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/sockets.h"

namespace platform {

namespace {

// Each thread keeps its own last error; Fail, SetLastSocketError and the direct stores below write
// it, and LastSocketError reads it.
thread_local int t_lastError = 0;
// An errno with no row in the table is reported as this base plus the errno, so errno 5 becomes
// 20005.
constexpr int kUnmappedErrnoBase = 20000;

// Linear search of a small table where the first matching row wins; several errno values share one
// code, for instance EAGAIN and EINPROGRESS both give kSockWouldBlock.
int WinsockCodeFromErrno(int error) {
  struct Row {
    int error;
    int code;
  };
  static const Row kRows[] = {
      {ECONNREFUSED, kSockRefused},        {ETIMEDOUT, kSockTimedOut},
      {ECONNRESET, kSockConnectionReset},  {EHOSTUNREACH, kSockHostUnreachable},
      {ENETUNREACH, kSockNetworkUnreachable}, {ENETDOWN, kSockNetworkDown},
      {ENETRESET, kSockNetworkReset},      {EINTR, kSockInterrupted},
      {EAGAIN, kSockWouldBlock},           {EWOULDBLOCK, kSockWouldBlock},
      {EINPROGRESS, kSockWouldBlock},      {EALREADY, kSockInProgress},
      {ENOBUFS, kSockNoBuffers},           {ENOMEM, kSockNoBuffers},
      {EADDRINUSE, kSockAddressInUse},     {EADDRNOTAVAIL, kSockAddressNotAvailable},
      {EBADF, kSockNotSocket},             {ENOTSOCK, kSockNotSocket},
      {EINVAL, kSockInvalidArgument},      {ENOTCONN, kSockNotConnected},
      {EPIPE, kSockShutDown},              {ESHUTDOWN, kSockShutDown},
      {ECONNABORTED, kSockConnectionAborted}, {EMFILE, kSockTooManyOpen},
      {ENFILE, kSockTooManyOpen},          {EAFNOSUPPORT, kSockNoFamily},
      {EACCES, kSockAccessDenied},         {EPERM, kSockAccessDenied},
      {EISCONN, kSockAlreadyConnected},
  };
  for (const Row& row : kRows)
    if (row.error == error) return row.code;
  // Outside every Windows Sockets number: the user sees the text for an
  // unknown error with a code that still tells which one it was.
  return kUnmappedErrnoBase + error;
}

// Records the current errno as a Windows Sockets code and returns -1, so int-returning callers can
// write return Fail(); errno must still hold the failing call's value when this runs.
int Fail() {
  t_lastError = WinsockCodeFromErrno(errno);
  return -1;
}

// Sockets closed by this process. Closing shuts a socket down first, which
// wakes a receive blocked on it in another thread; that receive then sees the
// mark and fails as it would on Windows instead of reporting an orderly end.
constexpr int kTrackedHandles = 4096;
// Indexed by descriptor number; descriptors at 4096 or above are never marked, so the closed-here
// behaviour only applies below that.
std::atomic<bool> g_closedHere[kTrackedHandles];

void SetClosedMark(int fd, bool closed) {
  if (fd >= 0 && fd < kTrackedHandles) g_closedHere[fd].store(closed);
}
bool ClosedHere(int fd) { return fd >= 0 && fd < kTrackedHandles && g_closedHere[fd].load(); }

// Only the port is converted to network order; the address is stored as given because callers
// already pass it in network order.
sockaddr_in MakeAddress(uint32_t address, uint16_t port) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = address;
  sa.sin_port = htons(port);
  return sa;
}

// Windows lets a listening port be taken again while old connections linger
// in TIME_WAIT; this is the native way to get that.
void AllowQuickRebind(int fd) {
  int on = 1;
  // The result is not checked, so bind alone decides whether the address can be taken.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
}

// Maps a getaddrinfo result (not an errno) onto the lookup errors or no-buffers; EAI_SYSTEM defers
// to errno and every other result counts as unrecoverable.
int WinsockCodeFromLookup(int result) {
  switch (result) {
    case EAI_NONAME:
      return kSockHostNotFound;
    case EAI_AGAIN:
      return kSockTryAgain;
#ifdef EAI_NODATA
    case EAI_NODATA:
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY:
#endif
      return kSockNoData;
    case EAI_MEMORY:
      return kSockNoBuffers;
    case EAI_SYSTEM:
      return WinsockCodeFromErrno(errno);
    default:
      return kSockNoRecovery;
  }
}

}  // namespace

int LastSocketError() { return t_lastError; }
void SetLastSocketError(int code) { t_lastError = code; }

// Nothing needs starting natively; the version asked for is ignored and cleanup has nothing to
// release.
bool SocketsStartup(int, int) { return true; }
void SocketsCleanup() {}

Socket OpenTcpSocket() {
  // SOCK_CLOEXEC keeps the socket from being inherited by programs this process starts.
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) return Fail();
  // Descriptor numbers are reused, so a fresh socket clears any mark left by an earlier close of
  // the same number.
  SetClosedMark(fd, false);
  return fd;
}

bool ConnectSocket(Socket socket, uint32_t address, uint16_t port) {
  sockaddr_in sa = MakeAddress(address, port);
  if (connect(socket, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) return true;
  // A connect that fails because another thread closed this socket reports not-a-socket, whatever
  // errno the system gave.
  if (ClosedHere(socket)) {
    t_lastError = kSockNotSocket;
    return false;
  }
  Fail();
  return false;
}

bool BindSocket(Socket socket, uint32_t address, uint16_t port) {
  // Set before bind, since the option only affects binds made after it.
  AllowQuickRebind(socket);
  sockaddr_in sa = MakeAddress(address, port);
  if (bind(socket, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) return true;
  Fail();
  return false;
}

bool ListenSocket(Socket socket, uint32_t address, uint16_t port, int backlog) {
  // A failed bind has already recorded its error, so it passes through unchanged.
  if (!BindSocket(socket, address, port)) return false;
  if (listen(socket, backlog) == 0) return true;
  Fail();
  return false;
}

uint16_t SocketLocalPort(Socket socket) {
  sockaddr_in sa{};
  socklen_t size = sizeof sa;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&sa), &size) != 0) {
    Fail();
    return 0;
  }
  return ntohs(sa.sin_port);
}

Socket AcceptSocket(Socket listener) {
  int fd;
  // Retried on EINTR so a signal does not turn a wait for a connection into a failure; the peer
  // address is obtained later through SocketPeerAddress.
  do {
    fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Fail();
  SetClosedMark(fd, false);
  return fd;
}

int SendOnce(Socket socket, const void* data, int length) {
  // A negative length sends nothing instead of turning into a huge size_t; MSG_NOSIGNAL makes a
  // send to a closed peer fail with EPIPE, mapped to shut-down.
  ssize_t n = send(socket, data, length < 0 ? 0 : static_cast<size_t>(length), MSG_NOSIGNAL);
  if (n < 0) return Fail();
  return static_cast<int>(n);
}

int RecvOnce(Socket socket, void* buffer, int length, bool peek) {
  // The same negative-length guard as SendOnce; with peek the bytes stay queued for the next
  // receive.
  ssize_t n = recv(socket, buffer, length < 0 ? 0 : static_cast<size_t>(length), peek ? MSG_PEEK : 0);
  if (n < 0) {
    if (ClosedHere(socket)) {
      t_lastError = kSockNotSocket;
      return -1;
    }
    return Fail();
  }
  // CloseSocket shuts the socket down before closing it, so a receive blocked in another thread
  // wakes with 0; the mark turns that into a not-a-socket failure, while a zero-length receive
  // keeps its normal 0.
  if (n == 0 && length > 0 && ClosedHere(socket)) {
    t_lastError = kSockNotSocket;
    return -1;
  }
  return static_cast<int>(n);
}

bool ShutdownSocket(Socket socket, ShutdownHow how) {
  // Both is used for any value other than Receive and Send.
  int mode = how == ShutdownHow::Receive ? SHUT_RD : how == ShutdownHow::Send ? SHUT_WR : SHUT_RDWR;
  if (shutdown(socket, mode) == 0) return true;
  Fail();
  return false;
}

bool CloseSocket(Socket socket) {
  if (socket < 0) {
    t_lastError = kSockNotSocket;
    return false;
  }
  // The mark is set before shutdown so a receive woken by that shutdown already sees the socket as
  // closed here.
  SetClosedMark(socket, true);
  // errno is saved and restored so the shutdown's own failure cannot change the error Fail records
  // if close then fails.
  int keep = errno;
  shutdown(socket, SHUT_RDWR);  // wakes a thread blocked on it; fails harmlessly when unconnected
  errno = keep;
  if (close(socket) == 0) return true;
  Fail();
  return false;
}

bool SetSocketNonBlocking(Socket socket, bool nonBlocking) {
  // Reads the current flags and changes only O_NONBLOCK; a failure of either fcntl call records
  // the error.
  int flags = fcntl(socket, F_GETFL);
  if (flags < 0 || fcntl(socket, F_SETFL, nonBlocking ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) != 0) {
    Fail();
    return false;
  }
  return true;
}

int SocketBytesWaiting(Socket socket) {
  int count = 0;
  // FIONREAD reports the bytes queued for reading; on failure Fail gives -1.
  if (ioctl(socket, FIONREAD, &count) != 0) return Fail();
  return count;
}

// Passes kNoSocket as the second socket, so the result is kFirstReadable (1), 0 or -1.
int WaitSocketReadable(Socket socket, int timeoutMs) { return WaitSocketsReadable(socket, kNoSocket, timeoutMs); }

int WaitSocketsReadable(Socket first, Socket second, int timeoutMs) {
  pollfd entries[2] = {{first, POLLIN, 0}, {second, POLLIN, 0}};
  // With kNoSocket as the second socket only the first entry is handed to poll.
  const nfds_t count = second == kNoSocket ? 1 : 2;
  for (;;) {
    // A negative timeout becomes poll's infinite wait; an interrupted poll starts again with the
    // full timeout, so the total wait can exceed timeoutMs.
    int r = poll(entries, count, timeoutMs < 0 ? -1 : timeoutMs);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return Fail();
    if (r == 0) return 0;
    int ready = 0;
    for (nfds_t i = 0; i < count; ++i) {
      // An invalid descriptor in either entry fails the whole call with not-a-socket, even when
      // the other socket is readable.
      if (entries[i].revents & POLLNVAL) {
        t_lastError = kSockNotSocket;
        return -1;
      }
      // Any returned event counts, including error and hang-up, so a reset or closed peer shows as
      // readable and the next receive reports it; both sockets ready gives 1 | 2 = 3.
      if (entries[i].revents) ready |= i == 0 ? kFirstReadable : kSecondReadable;
    }
    return ready;
  }
}

int WaitSocketConnected(Socket socket, int timeoutMs) {
  pollfd entry{socket, POLLOUT, 0};
  int r;
  do {
    // A non-blocking connect has ended, successfully or not, once the socket turns writable.
    r = poll(&entry, 1, timeoutMs < 0 ? -1 : timeoutMs);
  } while (r < 0 && errno == EINTR);
  if (r < 0) return Fail();
  if (r == 0) return 0;
  int error = 0;
  socklen_t size = sizeof error;
  // SO_ERROR holds the connect's own outcome as an errno value, so it goes through the same table
  // directly rather than through errno.
  if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return Fail();
  if (error != 0) {
    t_lastError = WinsockCodeFromErrno(error);
    return -1;
  }
  return 1;
}

bool LookupHost(const char* name, HostAddresses& result) {
  // Cleared first, so a failed lookup leaves an empty result with family 0.
  result = HostAddresses{};
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // SOCK_STREAM keeps the answers to one entry per address instead of one per socket type; repeats
  // that still appear are dropped below.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  int r = getaddrinfo(name, nullptr, &hints, &list);
  if (r != 0) {
    t_lastError = WinsockCodeFromLookup(r);
    return false;
  }
  int otherFamily = 0;
  for (addrinfo* a = list; a; a = a->ai_next) {
    if (a->ai_family == AF_INET) {
      uint32_t address = reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
      bool seen = false;
      // The linear scan drops repeats while keeping first-seen order, the order the header
      // promises.
      for (uint32_t known : result.addresses) seen = seen || known == address;
      if (!seen) result.addresses.push_back(address);
    } else if (!otherFamily) {
      otherFamily = a->ai_family == AF_INET6 ? 23 : a->ai_family;  // 23: AF_INET6 on Windows
    }
  }
  freeaddrinfo(list);
  // Any IPv4 address makes the family IPv4; otherwise an IPv6-only name, for example, gives family
  // 23 and an empty address list.
  result.family = result.addresses.empty() ? otherFamily : kFamilyIPv4;
  // A lookup that returned no usable entries at all is reported as no data.
  if (result.family == 0) {
    t_lastError = kSockNoData;
    return false;
  }
  return true;
}

bool LocalHostName(std::string& name) {
  char buffer[256];
  if (gethostname(buffer, sizeof buffer) != 0) {
    Fail();
    return false;
  }
  // gethostname may leave a truncated name without a terminator, so the last byte is forced to
  // zero.
  buffer[sizeof buffer - 1] = 0;
  name = buffer;
  return true;
}

}  // namespace platform
