/*
 * Wraps the platform's single send and receive calls with retries on transient errors and with
 * activity counting. Whole-buffer sending and receiving are built on top of them, and failures are
 * reported in the window. RecvAll and SendAllReported tell ReportFailure whether the socket is the
 * window's own connection, so a connection the program itself closed is reported as such.
 */
#include "net/transfer.h"

#include <algorithm>

#include "net/connection_slots.h"
#include "net/net_activity.h"
#include "net/report.h"
#include "platform/threads.h"

namespace {

bool WorthRetrying(int error) {
  return error == platform::kSockInterrupted || error == platform::kSockNoBuffers ||
         error == platform::kSockWouldBlock;
}

template <typename Call>
int WithRetries(Call call) {
  // Pauses of 1, 2, 4 and so on up to 2048 ms give twelve attempts; the last failure also sleeps
  // before -1 is returned.
  for (unsigned pause = 1; pause <= 2048; pause *= 2) {
    int n = call();
    // 0 is a result, not a failure: a receive of 0 means the peer closed.
    if (n >= 0) return n;
    if (!WorthRetrying(platform::LastSocketError())) return -1;
    platform::SleepMs(pause);
  }
  return -1;
}

void ReportOnWindow(platform::Window window, platform::Socket socket, const char* action, const char* detail) {
  // fromReader is set for any socket other than the window's own connection, so only that
  // connection gets the closed-by-program handling.
  ReportFailure(window, !IsWindowConnection(window, socket), action, detail);
}

}  // namespace

int RecvSome(platform::Socket socket, void* buffer, int length) {
  ActivityScope activity(true);
  return WithRetries([&] { return platform::RecvOnce(socket, buffer, length); });
}

int SendSome(platform::Socket socket, const void* buffer, int length) {
  ActivityScope activity(false);
  return WithRetries([&] { return platform::SendOnce(socket, buffer, length); });
}

int PeekSome(platform::Socket socket, void* buffer, int length) {
  ActivityScope activity(true);
  return WithRetries([&] { return platform::RecvOnce(socket, buffer, length, true); });
}

int RecvAll(platform::Window window, platform::Socket socket, void* buffer, int length, const char* action) {
  auto receive = [&](char* into, int most) {
    int n = RecvSome(socket, into, most);
    // The program closing the window's connection can look like a plain end of stream. Turning it
    // into a shut-down error makes it reported as a failure instead of returning as a short read.
    if (n == 0 && WindowConnectionTaken(window, socket)) {
      platform::SetLastSocketError(platform::kSockShutDown);
      return -1;
    }
    return n;
  };
  int got = ReceiveInPieces(receive, static_cast<char*>(buffer), length);
  if (got < 0) ReportOnWindow(window, socket, action, "receiving data");
  return got;
}

int SendAll(platform::Socket socket, const void* buffer, int length) {
  const char* in = static_cast<const char*>(buffer);
  int sent = 0;
  while (sent < length) {
    int n = SendSome(socket, in + sent, length - sent);
    // A send of 0 also counts as a failure, so the loop cannot spin without progress.
    if (n <= 0) return 0;
    sent += n;
  }
  return 1;
}

int SendAllReported(platform::Window window, platform::Socket socket, const void* buffer, int length,
                    const char* action) {
  if (SendAll(socket, buffer, length)) return 1;
  ReportOnWindow(window, socket, action, "sending data");
  return 0;
}

int WaitReadable(platform::Socket socket, int seconds, bool block) {
  int waiting = platform::SocketBytesWaiting(socket);
  if (waiting < 0) return -1;
  if (waiting > 0) return waiting;
  // With the cap, 2000000 s becomes 2000000000 ms, which stays below the largest int; a timeout of
  // -1 asks the platform to wait without limit.
  constexpr int kLongestWait = 2000000;  // seconds; keeps the milliseconds within an int
  int timeoutMs = seconds > 0 ? std::min(seconds, kLongestWait) * 1000 : (block ? -1 : 0);
  if (timeoutMs == 0) return 0;
  int ready = platform::WaitSocketReadable(socket, timeoutMs);
  if (ready < 0) return -1;
  if (ready == 0) return 0;
  waiting = platform::SocketBytesWaiting(socket);
  return waiting < 0 ? -1 : waiting;
}

platform::Socket CloseQuiet(platform::Socket socket) {
  if (socket == platform::kNoSocket) return platform::kNoSocket;
  // The error is saved and restored so the caller's report names the original failure, not one
  // caused by the shutdown or the close.
  int error = platform::LastSocketError();
  platform::ShutdownSocket(socket, platform::ShutdownHow::Send);
  platform::CloseSocket(socket);
  platform::SetLastSocketError(error);
  return platform::kNoSocket;
}
