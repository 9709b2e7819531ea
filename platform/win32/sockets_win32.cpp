// Windows Sockets. The last error is copied into a per-thread value of our own
// at each failure, so other system calls made before the caller asks (window
// messages, boxes) cannot overwrite it.
#include <winsock2.h>
#include <windows.h>

#include "platform/sockets.h"

namespace platform {

namespace {

// The error of this thread's last failed call, read by LastSocketError.
thread_local int t_lastError = 0;

SOCKET Handle(Socket socket) { return static_cast<SOCKET>(static_cast<uintptr_t>(static_cast<uint32_t>(socket))); }

// Stores WSAGetLastError and returns -1, so calls returning int or Socket can return Fail()
// directly.
int Fail() {
  t_lastError = WSAGetLastError();
  return -1;
}

// The address is used as given, already in network byte order; only the port is converted.
sockaddr_in MakeAddress(uint32_t address, uint16_t port) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = address;
  sa.sin_port = htons(port);
  return sa;
}

}  // namespace

int LastSocketError() { return t_lastError; }
// Sets both copies so later Winsock reads agree with LastSocketError.
void SetLastSocketError(int code) {
  t_lastError = code;
  WSASetLastError(code);
}

bool SocketsStartup(int major, int minor) {
  WSADATA data;
  int r = WSAStartup(MAKEWORD(major, minor), &data);
  if (r != 0) {
    // WSAStartup returns its error instead of setting the last error, so that returned code is
    // kept.
    t_lastError = r;
    return false;
  }
  return true;
}

void SocketsCleanup() { WSACleanup(); }

Socket OpenTcpSocket() {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // Failure gives -1 as the Socket value.
  if (s == INVALID_SOCKET) return Fail();
  return static_cast<Socket>(s);
}

bool ConnectSocket(Socket socket, uint32_t address, uint16_t port) {
  sockaddr_in sa = MakeAddress(address, port);
  if (connect(Handle(socket), reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) return true;
  Fail();
  return false;
}

bool BindSocket(Socket socket, uint32_t address, uint16_t port) {
  sockaddr_in sa = MakeAddress(address, port);
  if (bind(Handle(socket), reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) return true;
  Fail();
  return false;
}

bool ListenSocket(Socket socket, uint32_t address, uint16_t port, int backlog) {
  // Binds first; a failed bind has already stored its error.
  if (!BindSocket(socket, address, port)) return false;
  if (listen(Handle(socket), backlog) == 0) return true;
  Fail();
  return false;
}

uint16_t SocketLocalPort(Socket socket) {
  sockaddr_in sa{};
  int size = sizeof sa;
  if (getsockname(Handle(socket), reinterpret_cast<sockaddr*>(&sa), &size) != 0) {
    Fail();
    return 0;
  }
  // The port comes back in host order; 0 on failure.
  return ntohs(sa.sin_port);
}

Socket AcceptSocket(Socket listener) {
  SOCKET s = accept(Handle(listener), nullptr, nullptr);
  if (s == INVALID_SOCKET) return Fail();
  return static_cast<Socket>(s);
}

int SendOnce(Socket socket, const void* data, int length) {
  // A negative length is sent as 0 instead of being passed on.
  int n = send(Handle(socket), static_cast<const char*>(data), length < 0 ? 0 : length, 0);
  if (n == SOCKET_ERROR) return Fail();
  return n;
}

int RecvOnce(Socket socket, void* buffer, int length, bool peek) {
  // With peek the data stays queued for the next receive; a result of 0 means the peer closed the
  // connection.
  int n = recv(Handle(socket), static_cast<char*>(buffer), length < 0 ? 0 : length, peek ? MSG_PEEK : 0);
  if (n == SOCKET_ERROR) return Fail();
  return n;
}

bool ShutdownSocket(Socket socket, ShutdownHow how) {
  // Any value other than Receive or Send shuts down both directions.
  int mode = how == ShutdownHow::Receive ? SD_RECEIVE : how == ShutdownHow::Send ? SD_SEND : SD_BOTH;
  if (shutdown(Handle(socket), mode) == 0) return true;
  Fail();
  return false;
}

bool CloseSocket(Socket socket) {
  if (closesocket(Handle(socket)) == 0) return true;
  Fail();
  return false;
}

bool SetSocketNonBlocking(Socket socket, bool nonBlocking) {
  u_long mode = nonBlocking ? 1 : 0;
  if (ioctlsocket(Handle(socket), FIONBIO, &mode) == 0) return true;
  Fail();
  return false;
}

int SocketBytesWaiting(Socket socket) {
  u_long count = 0;
  if (ioctlsocket(Handle(socket), FIONREAD, &count) != 0) return Fail();
  // Clamped to the largest int so a very large count cannot turn negative.
  return count > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(count);
}

// Only the read set: the exception set also reports urgent data, which no
// receive of ours takes, so a wait on it would end with nothing to read.
int WaitSocketReadable(Socket socket, int timeoutMs) { return WaitSocketsReadable(socket, kNoSocket, timeoutMs); }

// Returns kFirstReadable and kSecondReadable flags, 0 on timeout or -1 on error; passing kNoSocket
// as second watches only the first socket.
int WaitSocketsReadable(Socket first, Socket second, int timeoutMs) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(Handle(first), &readable);
  if (second != kNoSocket) FD_SET(Handle(second), &readable);
  // Splits milliseconds into seconds and microseconds; for example, 2500 ms gives 2 s and 500000
  // us.
  timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  int r = select(0, &readable, nullptr, nullptr, timeoutMs < 0 ? nullptr : &limit);
  if (r == SOCKET_ERROR) return Fail();
  if (r == 0) return 0;
  int ready = 0;
  if (FD_ISSET(Handle(first), &readable)) ready |= kFirstReadable;
  if (second != kNoSocket && FD_ISSET(Handle(second), &readable)) ready |= kSecondReadable;
  return ready;
}

// A non-blocking connect ends in the write set (connected) or in the
// exception set (failed, its error in SO_ERROR).
int WaitSocketConnected(Socket socket, int timeoutMs) {
  fd_set writable;
  FD_ZERO(&writable);
  FD_SET(Handle(socket), &writable);
  fd_set failed;
  FD_ZERO(&failed);
  FD_SET(Handle(socket), &failed);
  timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  int r = select(0, nullptr, &writable, &failed, timeoutMs < 0 ? nullptr : &limit);
  if (r == SOCKET_ERROR) return Fail();
  if (r == 0) return 0;
  if (FD_ISSET(Handle(socket), &failed)) {
    int error = 0;
    int size = sizeof error;
    if (getsockopt(Handle(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0) return Fail();
    // A failed socket whose SO_ERROR reads 0 still counts as refused, so the caller always gets an
    // error code.
    t_lastError = error != 0 ? error : WSAECONNREFUSED;
    return -1;
  }
  return 1;
}

// Only IPv4 answers with 4-byte addresses fill addresses; another family returns true with family
// set and no addresses.
bool LookupHost(const char* name, HostAddresses& result) {
  result = HostAddresses{};
  hostent* host = gethostbyname(name);
  if (!host) {
    Fail();
    return false;
  }
  result.family = host->h_addrtype;
  if (host->h_addrtype == AF_INET && host->h_length == 4) {
    // The list ends at a null entry.
    for (char** entry = host->h_addr_list; entry && *entry; ++entry) {
      uint32_t address;
      // Copied with memcpy because an entry need not be aligned for uint32_t.
      memcpy(&address, *entry, 4);
      result.addresses.push_back(address);
    }
    if (result.addresses.empty()) {
      // An IPv4 answer with no addresses fails with kSockNoData.
      t_lastError = kSockNoData;
      return false;
    }
  }
  return true;
}

bool LocalHostName(std::string& name) {
  char buffer[256];
  if (gethostname(buffer, sizeof buffer) != 0) {
    Fail();
    return false;
  }
  // Terminated here in case the name filled the whole buffer.
  buffer[sizeof buffer - 1] = 0;
  name = buffer;
  return true;
}

}  // namespace platform
