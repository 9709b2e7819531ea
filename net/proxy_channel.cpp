/*
 * Implements ProxyChannel over a real socket, together with the deadline a proxy reply is read
 * against. WaitForData polls in steps of at most 100 ms. Before each wait it checks for a stop and
 * for buffered bytes. On a wake-up it peeks one byte without blocking, to tell data from the end
 * of the stream.
 */
#include "net/proxy_channel.h"

#include <algorithm>
#include <climits>
#include <thread>

#include "net/connect.h"
#include "net/transfer.h"

namespace {
constexpr int kWaitStepMs = 100;
// Seconds are clamped to 0..INT_MAX/1000, so a negative setting gives a deadline already reached
// and a huge one stays representable.
constexpr int kLongestSeconds = INT_MAX / 1000;

// Lengths above INT_MAX are cut to INT_MAX, so one call sends or reads at most that many bytes.
int ClampLength(size_t length) { return length > INT_MAX ? INT_MAX : static_cast<int>(length); }

enum class Peek { Data, End, Nothing, Failed };

// Looks at the next byte without waiting for one.
Peek PeekNow(platform::Socket socket) {
  if (!platform::SetSocketNonBlocking(socket, true)) return Peek::Failed;
  char byte;
  int n = platform::RecvOnce(socket, &byte, 1, true);
  // The error is saved before the mode switch back and restored after it, so callers reading
  // LastSocketError see the recv's error, not the switch's.
  int error = platform::LastSocketError();
  platform::SetSocketNonBlocking(socket, false);
  platform::SetLastSocketError(error);
  if (n > 0) return Peek::Data;
  if (n == 0) return Peek::End;
  return error == platform::kSockWouldBlock ? Peek::Nothing : Peek::Failed;
}
}  // namespace

ReplyDeadline::ReplyDeadline(int seconds)
    : seconds_(seconds),
      end_(std::chrono::steady_clock::now() + std::chrono::seconds(std::clamp(seconds, 0, kLongestSeconds))) {}

int ReplyDeadline::RemainingMs() const {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, INT_MAX));
}

bool SocketChannel::SendAll(const void* data, size_t length) {
  return ::SendAll(socket_, data, ClampLength(length)) != 0;
}

ProxyChannel::Wait SocketChannel::WaitForData(const ReplyDeadline& deadline) {
  for (;;) {
    if (ConnectStopped(remember_)) return Wait::Stopped;
    int waiting = platform::SocketBytesWaiting(socket_);
    if (waiting < 0) return Wait::Failed;
    if (waiting > 0) return Wait::Ready;
    int left = deadline.RemainingMs();
    if (left == 0) return Wait::TimedOut;
    // Waiting at most 100 ms per step lets a disconnect end even a long wait within one step.
    int ready = platform::WaitSocketReadable(socket_, std::min(left, kWaitStepMs));
    if (ready < 0) return Wait::Failed;
    if (ready == 0) continue;
    switch (PeekNow(socket_)) {
      case Peek::Data:
        return Wait::Ready;
      case Peek::End:
        return Wait::Closed;
      case Peek::Failed:
        return Wait::Failed;
      case Peek::Nothing:  // woken with nothing to read: do not spin until the deadline
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        break;
    }
  }
}

int SocketChannel::ReadSome(void* buffer, size_t length) { return RecvSome(socket_, buffer, ClampLength(length)); }

int SocketChannel::Waiting() {
  int waiting = platform::SocketBytesWaiting(socket_);
  return waiting < 0 ? 0 : waiting;
}
