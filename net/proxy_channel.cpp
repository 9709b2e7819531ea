#include "net/proxy_channel.h"

#include <climits>

#include "net/transfer.h"

namespace {
int ClampLength(size_t length) { return length > INT_MAX ? INT_MAX : static_cast<int>(length); }
}  // namespace

bool SocketChannel::SendAll(const void* data, size_t length) {
  return ::SendAll(socket_, data, ClampLength(length)) != 0;
}

ProxyChannel::Wait SocketChannel::WaitForData(int seconds) {
  int waiting = WaitReadable(socket_, seconds, false);
  if (waiting > 0) return Wait::Ready;
  if (waiting < 0) return Wait::Failed;
  // Nothing waiting: either the time ran out or the stream ended (or failed).
  if (platform::WaitSocketReadable(socket_, 0) <= 0) return Wait::TimedOut;
  char probe;
  int n = PeekSome(socket_, &probe, 1);
  return n > 0 ? Wait::Ready : n == 0 ? Wait::Closed : Wait::Failed;
}

int SocketChannel::ReadSome(void* buffer, size_t length) { return RecvSome(socket_, buffer, ClampLength(length)); }

int SocketChannel::Waiting() {
  int waiting = platform::SocketBytesWaiting(socket_);
  return waiting < 0 ? 0 : waiting;
}
