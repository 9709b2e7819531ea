#pragma once
// The user's own lines waiting for the chat session thread (local_echo.h): a
// packet made on the sending thread waits here until the session thread
// dispatches it, in the order queued. While a receive loop runs, its wake
// (net/socket_wake.h) is raised with every line, so the session thread's
// wait for data ends at once and the line is shown without delay.
//
// At most kMaxWaiting lines wait (the session thread may be held by the user
// interface meanwhile): a line beyond them is counted, not kept, and the
// session thread says so after the lines that waited. Any thread.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "protocol/chat_packet.h"

class SocketWake;  // net/socket_wake.h

class OwnLineQueue {
 public:
  static constexpr size_t kMaxWaiting = 64;

  // Keeps `packet` (or counts it when kMaxWaiting wait), then raises the wake.
  void Queue(const ChatPacket& packet);

  struct Waiting {
    std::vector<ChatPacket> lines;  // in the order queued
    uint32_t notKept = 0;           // lines that came while kMaxWaiting waited
  };
  // Takes what waits.
  Waiting Take();

  // The wake raised with each line while a receive loop runs (nullptr: none).
  void SetWake(std::shared_ptr<SocketWake> wake);
  std::shared_ptr<SocketWake> Wake() const;

 private:
  mutable std::mutex lock_;
  std::deque<ChatPacket> lines_;
  uint32_t notKept_ = 0;
  std::shared_ptr<SocketWake> wake_;
};
