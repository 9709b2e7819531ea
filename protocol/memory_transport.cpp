/*
 * MemoryTransport serves Receive calls from an in-memory string by advancing a read position, and
 * records each SendAll as one packet under a mutex. Flags set by the test make it close, hold
 * dispatch, fail sends, or fail receives at a chosen stream offset.
 */
#include "protocol/memory_transport.h"

#include <cstring>

MemoryTransport::MemoryTransport(std::string incoming) : incoming_(std::move(incoming)) {}

void MemoryTransport::SetIncoming(std::string incoming) {
  incoming_ = std::move(incoming);
  // Rewinding lets the same transport replay a new stream; the failure offset and the recorded
  // sends are kept.
  position_ = 0;
}

bool MemoryTransport::WaitForData(const std::function<void()>& whileIdle, SocketWake*) {
  if (whileIdle) whileIdle();
  // Reports data only while open, with unread bytes, and before the failure offset; at the end of
  // the stream the reader sees no data.
  return open_ && position_ < incoming_.size() && position_ < failAt_;
}

int MemoryTransport::Receive(uint8_t* buffer, size_t length, const char* label) {
  // The call is recorded before the open check, so receives on a closed transport are listed too.
  if (recordReceives_) {
    std::lock_guard<std::mutex> lock(lock_);
    receives_.push_back({label, length});
  }
  if (!open_) return -1;
  size_t available = incoming_.size() - position_;
  size_t n = length < available ? length : available;
  // The whole call fails if the failure offset falls inside the bytes it would take, and the
  // position is left unchanged. For example, at position 10 with failAt 12, a 4-byte receive
  // returns -1.
  if (failAt_ >= position_ && failAt_ - position_ < n) return -1;
  if (n) std::memcpy(buffer, incoming_.data() + position_, n);
  position_ += n;
  return static_cast<int>(n);
}

int MemoryTransport::SendAll(const uint8_t* data, size_t length, const char*) {
  // A failed or closed send returns 0 and is not kept in the sent packets.
  if (failSends_ || !open_) return 0;
  std::lock_guard<std::mutex> lock(lock_);
  sent_.emplace_back(reinterpret_cast<const char*>(data), length);
  return 1;
}

std::string MemoryTransport::Sent() const {
  std::lock_guard<std::mutex> lock(lock_);
  std::string all;
  for (const auto& packet : sent_) all += packet;
  return all;
}

std::vector<std::string> MemoryTransport::SentPackets() const {
  std::lock_guard<std::mutex> lock(lock_);
  return sent_;
}

void MemoryTransport::ClearSent() {
  std::lock_guard<std::mutex> lock(lock_);
  sent_.clear();
}

std::vector<MemoryTransport::ReceiveCall> MemoryTransport::ReceiveCalls() const {
  std::lock_guard<std::mutex> lock(lock_);
  return receives_;
}
