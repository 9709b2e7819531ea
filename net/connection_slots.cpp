#include "net/connection_slots.h"

#include <map>
#include <mutex>

#include "core/status_line.h"
#include "core/text_format.h"
#include "net/connect.h"
#include "net/transfer.h"
#include "platform/ask.h"

namespace {

struct SlotRecord {
  uint32_t signature = kConnectionSlotSignature;
  int32_t count = kConnectionSlotCount;
  int32_t slots[kConnectionSlotCount] = {};
  platform::Socket lastTaken = platform::kNoSocket;  // the connection last removed from slot 0
};

std::mutex g_lock;
std::map<platform::Window, SlotRecord> g_records;

bool IsSocket(int32_t value) { return value > 0; }

enum class Access { Done, NoRecord, Bad };

// Runs `fn` on the slot under the lock. The box for a bad access is shown by
// the caller after the lock is released.
template <typename Fn>
Access WithSlot(platform::Window window, int index, Fn fn) {
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = g_records.find(window);
  if (it == g_records.end()) return Access::NoRecord;
  SlotRecord& record = it->second;
  if (record.signature != kConnectionSlotSignature || index < 0 || index >= record.count) return Access::Bad;
  fn(record, record.slots[index]);
  return Access::Done;
}

void ShowInternalError(int index) {
  platform::Ask(FormatString("Internal error: connection slot %d does not exist (the record has %d slots).", index,
                             kConnectionSlotCount),
                "Error", platform::kAskOk | platform::kAskIconError);
}

bool Finish(Access access, int index) {
  if (access == Access::Bad) ShowInternalError(index);
  return access == Access::Done;
}

}  // namespace

void AttachConnectionSlots(platform::Window window) {
  std::lock_guard<std::mutex> lock(g_lock);
  if (g_records.count(window)) return;
  SlotRecord record;
  record.slots[kSlotSocket] = platform::kNoSocket;
  g_records.emplace(window, record);
}

void DetachConnectionSlots(platform::Window window) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_records.erase(window);
}

bool HasConnectionSlots(platform::Window window) {
  std::lock_guard<std::mutex> lock(g_lock);
  return g_records.count(window) != 0;
}

std::optional<int32_t> ReadWindowSlot(platform::Window window, int index) {
  int32_t value = 0;
  if (!Finish(WithSlot(window, index, [&](SlotRecord&, int32_t& slot) { value = slot; }), index)) return std::nullopt;
  return value;
}

bool WriteWindowSlot(platform::Window window, int index, int32_t value) {
  return Finish(WithSlot(window, index, [&](SlotRecord&, int32_t& slot) { slot = value; }), index);
}

std::optional<int32_t> AddWindowSlot(platform::Window window, int index, int32_t delta) {
  int32_t value = 0;
  auto add = [&](SlotRecord&, int32_t& slot) {
    slot = static_cast<int32_t>(static_cast<uint32_t>(slot) + static_cast<uint32_t>(delta));
    value = slot;
  };
  if (!Finish(WithSlot(window, index, add), index)) return std::nullopt;
  return value;
}

std::optional<int32_t> ExchangeWindowSlot(platform::Window window, int index, int32_t value) {
  int32_t old = 0;
  auto exchange = [&](SlotRecord& record, int32_t& slot) {
    old = slot;
    slot = value;
    if (index == kSlotSocket && IsSocket(old) && old != value) record.lastTaken = old;
  };
  if (!Finish(WithSlot(window, index, exchange), index)) return std::nullopt;
  return old;
}

int SetWindowSocket(platform::Window window, platform::Socket socket) {
  if (!ExchangeWindowSlot(window, kSlotSocket, socket)) {
    CloseQuiet(socket);
    platform::SetLastSocketError(platform::kSockTooManyUsers);
    return 0;
  }
  ForgetPendingChatSocket(socket);
  return 1;
}

platform::Socket WindowSocket(platform::Window window) {
  auto value = ReadWindowSlot(window, kSlotSocket);
  return value && IsSocket(*value) ? *value : platform::kNoSocket;
}

void CloseWindowConnection(platform::Window window) {
  auto old = ExchangeWindowSlot(window, kSlotSocket, platform::kNoSocket);
  if (!old || !IsSocket(*old)) return;
  CloseQuiet(*old);
  ShowStatus("Socket closed");
}

bool IsWindowConnection(platform::Window window, platform::Socket socket) {
  if (!IsSocket(socket)) return true;
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = g_records.find(window);
  if (it == g_records.end()) return false;
  return it->second.slots[kSlotSocket] == socket || it->second.lastTaken == socket;
}

void RequestReconnect(platform::Window window) { WriteWindowSlot(window, kSlotReconnect, 1); }

bool TakeReconnectRequest(platform::Window window) {
  auto old = ExchangeWindowSlot(window, kSlotReconnect, 0);
  return old && *old != 0;
}

bool DispatchHeld(platform::Window window) {
  auto value = ReadWindowSlot(window, kSlotHold);
  return value && *value != 0;
}
