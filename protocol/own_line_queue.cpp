/*
 * OwnLineQueue holds the user's own lines under one mutex until the session thread takes them.
 * Queue stores or counts each line and then raises the current wake, which SetWake replaces. Take
 * hands over every waiting line together with the overflow count, and resets both.
 */
#include "protocol/own_line_queue.h"

#include <cstdint>
#include <utility>

#include "net/socket_wake.h"
#include "platform/fault_release.h"

void OwnLineQueue::Queue(const ChatPacket& packet) {
  std::shared_ptr<SocketWake> wake;
  {
    platform::ReleasedOnFault<std::mutex> lock(lock_);
    // Beyond kMaxWaiting, lines are counted but not kept, and the count stops at UINT32_MAX rather
    // than wrapping.
    if (lines_.size() < kMaxWaiting)
      lines_.push_back(packet);
    else if (notKept_ < UINT32_MAX)
      ++notKept_;
    // The wake is copied under the lock, so it stays alive for the Raise even if SetWake replaces
    // it meanwhile.
    wake = wake_;
  }
  if (wake) wake->Raise();  // a send: out of the lock
}

OwnLineQueue::Waiting OwnLineQueue::Take() {
  platform::ReleasedOnFault<std::mutex> lock(lock_);
  Waiting waiting{{lines_.begin(), lines_.end()}, notKept_};
  lines_.clear();
  notKept_ = 0;
  return waiting;
}

void OwnLineQueue::SetWake(std::shared_ptr<SocketWake> wake) {
  {
    platform::ReleasedOnFault<std::mutex> lock(lock_);
    // After the swap, `wake` holds the old wake, which is released when the function returns.
    wake_.swap(wake);
  }
  // The wake given up closes its sockets here, out of the lock.
}

std::shared_ptr<SocketWake> OwnLineQueue::Wake() const {
  platform::ReleasedOnFault<std::mutex> lock(lock_);
  return wake_;
}
