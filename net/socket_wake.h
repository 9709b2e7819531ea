#pragma once
// Ends another thread's socket wait early: a connected pair of loopback
// sockets. Any thread raises the wake by sending a byte on one end; the
// waiting thread watches the other end beside its own socket
// (platform::WaitSocketsReadable), which is readable from the raise until the
// waiter clears it. The same on every platform, since a socket wait can only
// watch sockets.
//
// A raise made before the waiter clears is taken by that clear: the waiter
// therefore clears first and then looks at what the raisers left for it.
#include "platform/sockets.h"

class SocketWake {
 public:
  // Makes the pair (Ready() tells whether it could).
  SocketWake();
  ~SocketWake();
  SocketWake(const SocketWake&) = delete;
  SocketWake& operator=(const SocketWake&) = delete;

  bool Ready() const { return watched_ != platform::kNoSocket; }
  // The socket the waiter watches (kNoSocket when not Ready).
  platform::Socket Watched() const { return watched_; }
  // Any thread; never blocks (a raise while the pair's buffer is full is
  // already seen).
  void Raise();
  // The waiting thread, once the watched socket was readable: takes every
  // byte raised so far.
  void Clear();

 private:
  platform::Socket raised_ = platform::kNoSocket;
  platform::Socket watched_ = platform::kNoSocket;
};
