#include "net/connect.h"

#include <atomic>

#include "core/status_line.h"
#include "net/report.h"
#include "net/resolve.h"
#include "net/transfer.h"

namespace {
std::atomic<platform::Socket> g_pending{platform::kNoSocket};

// True when the caller still owned `socket` as the pending one (it is then no
// longer pending); false when someone else took it.
bool TakePending(platform::Socket socket) { return g_pending.compare_exchange_strong(socket, platform::kNoSocket); }
}  // namespace

bool CheckPort(platform::Window window, const char* action, const char* host, int port) {
  if (port >= 1 && port <= 65535) return true;
  platform::SetLastSocketError(platform::kSockAddressNotAvailable);
  ReportCouldNot(window, action, "connect", host);
  return false;
}

platform::Socket PendingChatSocket() { return g_pending.load(); }

void ClosePendingChatSocket() {
  platform::Socket socket = g_pending.exchange(platform::kNoSocket);
  if (socket != platform::kNoSocket) CloseQuiet(socket);
}

void ForgetPendingChatSocket(platform::Socket socket) {
  if (socket != platform::kNoSocket) TakePending(socket);
}

platform::Socket DropConnection(platform::Socket socket, bool remember) {
  if (socket == platform::kNoSocket) return platform::kNoSocket;
  if (!remember || TakePending(socket)) CloseQuiet(socket);
  return platform::kNoSocket;
}

platform::Socket PlainConnect(platform::Window window, const char* host, int port, const char* action,
                              bool remember) {
  uint32_t address = 0;
  if (!ResolveHost(window, address, host, action)) return platform::kNoSocket;
  if (!CheckPort(window, action, host, port)) return platform::kNoSocket;
  platform::Socket socket = platform::OpenTcpSocket();
  if (socket == platform::kNoSocket) {
    ReportCouldNot(window, action, "socket", host);
    return platform::kNoSocket;
  }
  if (remember) g_pending.store(socket);
  if (!platform::ConnectSocket(socket, address, static_cast<uint16_t>(port))) {
    ReportCouldNot(window, action, "connect", host);
    return DropConnection(socket, remember);
  }
  ShowStatus("Connected");
  return socket;
}
