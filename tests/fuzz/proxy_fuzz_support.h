#pragma once
// What the proxy-reply fuzz targets share: a program state to run the
// handshakes in, and a proxy made of the fuzzer's bytes.
#include <cstddef>
#include <cstdint>

#include "core/app_record.h"
#include "core/debug_log.h"
#include "core/heap.h"
#include "net/addresses.h"
#include "net/proxy_channel.h"
#include "net/proxy_target.h"

// The heap and the application record, once per process, with the "PROXY"
// debug lines on so that their texts are built too.
inline void StartProgramStateOnce() {
  static bool started = [] {
    HeapStartup();
    CreateAppRecord();
    App().debugFlags = 1 << kDebugProxy;
    App().proxy.timeoutSeconds = 15;
    return true;
  }();
  (void)started;
}

// A proxy whose replies are the given bytes, handed out in pieces of at most
// `piece` bytes. When they run out the proxy has closed the connection (or,
// with `silentAtEnd`, stopped answering). What the client sends is counted.
class FuzzedProxy : public ProxyChannel {
 public:
  FuzzedProxy(const uint8_t* data, size_t size, size_t piece, bool silentAtEnd)
      : data_(data), size_(size), piece_(piece ? piece : 1), silentAtEnd_(silentAtEnd) {}

  bool SendAll(const void*, size_t length) override {
    sent_ += length;
    return true;
  }
  Wait WaitForData(const ReplyDeadline&) override {
    if (at_ < size_) return Wait::Ready;
    return silentAtEnd_ ? Wait::TimedOut : Wait::Closed;
  }
  int ReadSome(void* buffer, size_t length) override {
    size_t n = size_ - at_;
    if (n > length) n = length;
    if (n > piece_) n = piece_;
    // Copies through a byte loop so that ASan sees exactly the bytes written.
    uint8_t* out = static_cast<uint8_t*>(buffer);
    for (size_t i = 0; i < n; ++i) out[i] = data_[at_ + i];
    at_ += n;
    return static_cast<int>(n);
  }
  int Waiting() override { return static_cast<int>(size_ - at_); }

  size_t Consumed() const { return at_; }
  size_t Sent() const { return sent_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t piece_;
  bool silentAtEnd_;
  size_t at_ = 0;
  size_t sent_ = 0;
};

// The exchange the setup byte chooses: the bits 0-2 give the piece size, bit 3
// silence instead of a close at the end, bit 4 resolution by the proxy.
inline FuzzedProxy ProxyFromSetup(uint8_t setup, const uint8_t* replies, size_t size) {
  return FuzzedProxy(replies, size, (setup & 7) + 1, setup & 8);
}
inline ProxyTarget TargetFromSetup(uint8_t setup) {
  ProxyTarget target;
  target.remote = setup & 16;
  target.address = MakeAddress(127, 0, 0, 1);
  return target;
}
