#pragma once
// A chat transport over bytes in memory: it replays a recorded or crafted
// incoming stream and keeps what is sent. Tests, fuzz targets and benchmarks
// drive the real reader, dispatcher and request builders through it.
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/chat_transport.h"

class MemoryTransport : public ChatTransport {
 public:
  // One Receive call: its label and the bytes asked for.
  struct ReceiveCall {
    std::string label;
    size_t requested;
  };

  explicit MemoryTransport(std::string incoming = {});

  // Replaces the incoming stream and starts reading it from the beginning.
  void SetIncoming(std::string incoming);
  // Receives fail (-1) once the stream position reaches `offset`.
  void FailReceiveAt(size_t offset) { failAt_ = offset; }
  // Sends fail (0) from now on.
  void FailSends(bool fail) { failSends_ = fail; }
  // The program closed the connection: HasSocket turns false.
  void CloseSocket() { open_ = false; }
  void SetDispatchHeld(bool held) { held_ = held; }
  // Keeps the Receive calls (label and size) from now on.
  void RecordReceives(bool on) { recordReceives_ = on; }

  // Everything sent, in order, and each send as one packet.
  std::string Sent() const;
  std::vector<std::string> SentPackets() const;
  void ClearSent();
  std::vector<ReceiveCall> ReceiveCalls() const;
  // Bytes of the incoming stream not yet read.
  size_t Remaining() const { return incoming_.size() - position_; }

  bool HasSocket() override { return open_; }
  // Runs `whileIdle` once, then answers at once: it never blocks, so it
  // needs no wake.
  bool WaitForData(const std::function<void()>& whileIdle = {}, SocketWake* wake = nullptr) override;
  std::shared_ptr<SocketWake> MakeWake() override { return nullptr; }
  int Receive(uint8_t* buffer, size_t length, const char* label) override;
  int SendAll(const uint8_t* data, size_t length, const char* label) override;
  bool DispatchHeld() override { return held_; }
  void RequestReconnect() override { reconnect_ = true; }
  bool TakeReconnectRequest() override { return reconnect_.exchange(false); }

 private:
  std::string incoming_;
  size_t position_ = 0;
  size_t failAt_ = static_cast<size_t>(-1);
  std::atomic<bool> open_{true};
  std::atomic<bool> held_{false};
  std::atomic<bool> failSends_{false};
  std::atomic<bool> reconnect_{false};
  bool recordReceives_ = false;
  mutable std::mutex lock_;
  std::vector<std::string> sent_;
  std::vector<ReceiveCall> receives_;
};
