/*
 * Opens direct TCP connections and tracks the one chat connection being set up. g_pending,
 * g_cancelled and g_handedTo are shared state guarded by g_pendingLock. PlainConnect with
 * `remember` registers its socket, ClosePendingChatSocket marks the attempt cancelled, and
 * HandOverPendingSocket clears the pending socket when a window takes it. ArmChatConnect must run
 * before a new attempt to clear an earlier cancel. The connect runs non-blocking and polls in 100
 * ms steps, so a cancel or the program closing ends it.
 */
#include "net/connect.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "core/app_record.h"
#include "net/connection_slots.h"
#include "net/net_notices.h"
#include "net/report.h"
#include "net/resolve.h"
#include "net/transfer.h"

namespace {

constexpr int kConnectStepMs = 100;

// The chat connection being set up.
std::mutex g_pendingLock;
platform::Socket g_pending = platform::kNoSocket;
std::atomic<bool> g_cancelled{false};
platform::Window g_handedTo = nullptr;  // the window the last attempt was handed to

// Takes `socket` as the pending chat socket; false when a disconnect came first.
bool Remember(platform::Socket socket) {
  std::lock_guard<std::mutex> lock(g_pendingLock);
  // Checked under the lock, so a disconnect either comes first and refuses the socket, or comes
  // after and finds it pending.
  if (g_cancelled.load()) return false;
  g_pending = socket;
  return true;
}

// Connects without blocking the thread for longer than a step at a time, so
// that a disconnect or the program's close ends the wait. Sets `stopped` when
// that is why it failed.
bool Connect(platform::Socket socket, uint32_t address, uint16_t port, bool remember, bool& stopped) {
  stopped = false;
  // When non-blocking mode cannot be set, the connect blocks and cannot notice a cancel.
  if (!platform::SetSocketNonBlocking(socket, true)) return platform::ConnectSocket(socket, address, port);
  bool connected = platform::ConnectSocket(socket, address, port);
  // Would-block means the connect is in progress; any other failure skips the wait.
  if (!connected && platform::LastSocketError() == platform::kSockWouldBlock) {
    for (;;) {
      if (ConnectStopped(remember)) {
        stopped = true;
        break;
      }
      // 0 means still pending after the step, positive means connected, negative means failed.
      int state = platform::WaitSocketConnected(socket, kConnectStepMs);
      if (state != 0) {
        connected = state > 0;
        break;
      }
    }
  }
  // Saved and restored around SetSocketNonBlocking so that the caller's report sees the connect's
  // own error.
  int error = platform::LastSocketError();
  platform::SetSocketNonBlocking(socket, false);
  platform::SetLastSocketError(error);
  return connected;
}

}  // namespace

bool CheckPort(platform::Window window, const char* action, const char* host, int port) {
  if (port >= 1 && port <= 65535) return true;
  // The range check also keeps a bad int from wrapping into another 16-bit port, as 65536 would
  // become 0.
  platform::SetLastSocketError(platform::kSockAddressNotAvailable);
  ReportCouldNot(window, action, "connect", host);
  return false;
}

void ArmChatConnect() {
  std::lock_guard<std::mutex> lock(g_pendingLock);
  g_cancelled = false;
  g_handedTo = nullptr;
}

void ClosePendingChatSocket() {
  platform::Window connected = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_pendingLock);
    g_cancelled = true;
    // Swapping reads and clears g_handedTo, so a second call does not close the window's
    // connection again; the close runs outside the lock.
    std::swap(connected, g_handedTo);
  }
  if (connected) CloseWindowConnection(connected);
}

bool ChatConnectCancelled() { return g_cancelled.load(); }

bool ConnectStopped(bool remember) { return App().closing.load() || (remember && g_cancelled.load()); }

platform::Socket PendingChatSocket() {
  std::lock_guard<std::mutex> lock(g_pendingLock);
  return g_pending;
}

platform::Socket DropConnection(platform::Socket socket, bool remember) {
  if (socket == platform::kNoSocket) return platform::kNoSocket;
  if (remember) {
    std::lock_guard<std::mutex> lock(g_pendingLock);
    // The socket is forgotten only if it is still the pending one.
    if (g_pending == socket) g_pending = platform::kNoSocket;
  }
  return CloseQuiet(socket);
}

HandOver HandOverPendingSocket(platform::Socket socket, platform::Window window, const std::function<bool()>& store) {
  std::lock_guard<std::mutex> lock(g_pendingLock);
  // A socket that is not pending is stored without any cancel check.
  if (socket == platform::kNoSocket || socket != g_pending) return store() ? HandOver::Stored : HandOver::NoWindow;
  g_pending = platform::kNoSocket;
  // The pending slot is cleared either way; on Stopped, nothing is stored and the socket stays
  // with the caller.
  if (g_cancelled.load()) return HandOver::Stopped;
  if (!store()) return HandOver::NoWindow;
  g_handedTo = window;
  return HandOver::Stored;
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
  // A disconnect that came before the socket was registered closes it at once, with no report.
  if (remember && !Remember(socket)) return CloseQuiet(socket);
  bool stopped = false;
  if (!Connect(socket, address, static_cast<uint16_t>(port), remember, stopped)) {
    // A stop caused by a cancel or the program closing fails quietly.
    if (!stopped) ReportCouldNot(window, action, "connect", host);
    return DropConnection(socket, remember);
  }
  NotifyProgress({NetProgress::Kind::Connected, {}});
  return socket;
}
