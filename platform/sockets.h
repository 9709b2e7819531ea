#pragma once
// TCP sockets over IPv4, the same on every platform: Windows Sockets in the
// Win32 build, BSD sockets natively. Failures leave a per-thread "last socket
// error" holding a Windows Sockets error number (the native build maps its
// errors onto those numbers), so the same failure gives the same code, and
// therefore the same text for the user, on every platform.
//
// Addresses are IPv4 addresses in network byte order (the first octet in the
// lowest-addressed byte); ports are plain numbers in host order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A socket handle; kNoSocket (-1) means none.
using Socket = int32_t;
inline constexpr Socket kNoSocket = -1;

// Windows Sockets error numbers used by the program.
enum SocketError : int {
  kSockOk = 0,
  kSockInterrupted = 10004,       // WSAEINTR
  kSockAccessDenied = 10013,      // WSAEACCES
  kSockInvalidArgument = 10022,   // WSAEINVAL
  kSockTooManyOpen = 10024,       // WSAEMFILE
  kSockWouldBlock = 10035,        // WSAEWOULDBLOCK
  kSockInProgress = 10036,        // WSAEINPROGRESS
  kSockNotSocket = 10038,         // WSAENOTSOCK
  kSockNoFamily = 10047,          // WSAEAFNOSUPPORT
  kSockAddressInUse = 10048,      // WSAEADDRINUSE
  kSockAddressNotAvailable = 10049,  // WSAEADDRNOTAVAIL
  kSockNetworkDown = 10050,       // WSAENETDOWN
  kSockNetworkUnreachable = 10051,  // WSAENETUNREACH
  kSockNetworkReset = 10052,      // WSAENETRESET
  kSockConnectionAborted = 10053,  // WSAECONNABORTED
  kSockConnectionReset = 10054,   // WSAECONNRESET
  kSockNoBuffers = 10055,         // WSAENOBUFS
  kSockAlreadyConnected = 10056,  // WSAEISCONN
  kSockNotConnected = 10057,      // WSAENOTCONN
  kSockShutDown = 10058,          // WSAESHUTDOWN
  kSockTimedOut = 10060,          // WSAETIMEDOUT
  kSockRefused = 10061,           // WSAECONNREFUSED
  kSockHostUnreachable = 10065,   // WSAEHOSTUNREACH
  kSockTooManyUsers = 10068,      // WSAEUSERS
  kSockNotInitialised = 10093,    // WSANOTINITIALISED
  kSockHostNotFound = 11001,      // WSAHOST_NOT_FOUND
  kSockTryAgain = 11002,          // WSATRY_AGAIN
  kSockNoRecovery = 11003,        // WSANO_RECOVERY
  kSockNoData = 11004,            // WSANO_DATA
};

// The calling thread's last socket error (0 when none was recorded).
int LastSocketError();
void SetLastSocketError(int code);

// Starts the socket library asking for version major.minor (WSAStartup);
// false, with the error recorded, when the library refuses. Natively there is
// nothing to start and the answer is true.
bool SocketsStartup(int major, int minor);
// Releases one start of the library.
void SocketsCleanup();

// A new TCP stream socket, or kNoSocket.
Socket OpenTcpSocket();
// Connects (blocking) to address:port.
bool ConnectSocket(Socket socket, uint32_t address, uint16_t port);
// Binds to address:port (port 0: any free port) and listens.
bool ListenSocket(Socket socket, uint32_t address, uint16_t port, int backlog);
// Binds without listening (tests of the bind errors).
bool BindSocket(Socket socket, uint32_t address, uint16_t port);
// The local port a socket is bound to, or 0.
uint16_t SocketLocalPort(Socket socket);
// Waits for a connection; the new socket or kNoSocket.
Socket AcceptSocket(Socket listener);
// The IPv4 address (network order) of a connected socket's peer, or 0.
uint32_t SocketPeerAddress(Socket socket);
// One send: the bytes sent, or -1. Never raises SIGPIPE.
int SendOnce(Socket socket, const void* data, int length);
// One receive: the bytes received, 0 when the peer closed, or -1. With `peek`
// the bytes stay waiting.
int RecvOnce(Socket socket, void* buffer, int length, bool peek = false);

enum class ShutdownHow { Receive, Send, Both };
bool ShutdownSocket(Socket socket, ShutdownHow how);
// Closes the handle. A thread blocked in a receive or a connect on it wakes
// with a failure (Windows: 10004 or 10038, Wine: 10022, natively 10038).
bool CloseSocket(Socket socket);

// Switches the socket between blocking (the default) and non-blocking mode,
// in which a call that would wait fails with 10035 instead.
bool SetSocketNonBlocking(Socket socket, bool nonBlocking);

// The bytes waiting to be read, or -1 when the socket is bad.
int SocketBytesWaiting(Socket socket);
// Waits until the socket is readable (data, end of stream or an error):
// 1 readable, 0 timed out, -1 error. timeoutMs < 0 waits for ever. Urgent
// (out-of-band) data alone does not make a socket readable.
int WaitSocketReadable(Socket socket, int timeoutMs);
// The same for two sockets at once (`second` may be kNoSocket, then only
// `first` is watched): -1 error, 0 timed out, else kFirstReadable and/or
// kSecondReadable for the sockets that are readable.
inline constexpr int kFirstReadable = 1;
inline constexpr int kSecondReadable = 2;
int WaitSocketsReadable(Socket first, Socket second, int timeoutMs);
// Waits until a send can go on: 1 writable (or failed, the send then says
// why), 0 timed out, -1 error. timeoutMs < 0 waits for ever.
int WaitSocketWritable(Socket socket, int timeoutMs);
// For a connect begun in non-blocking mode (ConnectSocket then fails with
// 10035): waits at most timeoutMs for it to end. 1 connected, 0 still going,
// -1 failed (the connect's own error recorded).
int WaitSocketConnected(Socket socket, int timeoutMs);

// Name lookup (the classic gethostbyname). On success `family` is the address
// family of the answer (2 = IPv4) and `addresses` holds the IPv4 addresses in
// the order given; false, with the error 11001..11004 recorded, on failure.
struct HostAddresses {
  int family = 0;
  std::vector<uint32_t> addresses;
};
inline constexpr int kFamilyIPv4 = 2;
bool LookupHost(const char* name, HostAddresses& result);
// The machine's own host name; false when it cannot be had.
bool LocalHostName(std::string& name);

}  // namespace platform
