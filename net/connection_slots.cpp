/*
 * Keeps one record of 32-bit slots per window in a map guarded by a single mutex, with slot 0
 * mirroring the socket of a reference-counted HeldConnection. The generic slot functions go
 * through WithSlot, which checks the signature and index and refuses writes to slot 0, and through
 * Finish, which reports a bad access only after the lock is dropped. SetWindowSocket,
 * CloseWindowConnection and DetachConnectionSlots move the shared connection out under the lock
 * and shut it down outside it. ConnectionUse copies the shared pointer, so the socket stays open
 * until the last call ends, and the weak `taken` pointer lets a removed connection still be
 * recognised while such a call lives.
 */
#include "net/connection_slots.h"

#include <map>
#include <mutex>
#include <utility>

#include "net/connect.h"
#include "net/net_notices.h"
#include "net/transfer.h"

// One connection of a window; closing it is the last owner's job.
struct HeldConnection {
  explicit HeldConnection(platform::Socket s) : socket(s) {}
  // Runs when the last shared_ptr owner, the record or a ConnectionUse, lets go, so the handle is
  // closed once and never while a call still holds it.
  ~HeldConnection() { CloseQuiet(socket); }
  // Copying is deleted so that exactly one object closes the socket.
  HeldConnection(const HeldConnection&) = delete;
  HeldConnection& operator=(const HeldConnection&) = delete;
  const platform::Socket socket;
};

namespace {

// WithSlot checks signature and count on every access; `connection` and slots[kSlotSocket] change
// together under g_lock, so slot 0 holds the connection's socket or kNoSocket.
struct SlotRecord {
  uint32_t signature = kConnectionSlotSignature;
  int32_t count = kConnectionSlotCount;
  int32_t slots[kConnectionSlotCount] = {};
  std::shared_ptr<HeldConnection> connection;  // the socket of slot 0
  // The connection last taken away and its socket, which name it only while
  // a call still holds it open.
  std::weak_ptr<HeldConnection> taken;
  // The handle value is kept apart from the weak pointer because after expiry the same value may
  // already name another socket; TakenAndInUse needs both.
  platform::Socket takenSocket = platform::kNoSocket;
};

// Guards g_records and every field of every record; it is never held while shutting a socket down
// or sending a notice.
std::mutex g_lock;
std::map<platform::Window, SlotRecord> g_records;

// Slot 0 values of -1 or 0 both count as no socket.
bool IsSocket(int32_t value) { return value > 0; }

// Done means `fn` ran; NoRecord stays silent; Bad is reported by Finish.
enum class Access { Done, NoRecord, Bad };

// Runs `fn` on the slot under the lock. The box for a bad access is shown by
// the caller after the lock is released. Slot 0 is written only by the
// connection functions below.
template <typename Fn>
Access WithSlot(platform::Window window, int index, bool writes, Fn fn) {
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = g_records.find(window);
  if (it == g_records.end()) return Access::NoRecord;
  SlotRecord& record = it->second;
  // A changed signature or an index outside 0..count-1 is Bad; for example index 16 with count 16
  // is refused.
  if (record.signature != kConnectionSlotSignature || index < 0 || index >= record.count) return Access::Bad;
  // Refusing writes here keeps slot 0 in step with `connection`.
  if (writes && index == kSlotSocket) return Access::Bad;
  fn(record.slots[index]);
  return Access::Done;
}

bool Finish(platform::Window window, Access access, int index) {
  // Finish runs after WithSlot has returned, so the notice is sent without g_lock held; a missing
  // record is never reported.
  if (access == Access::Bad) Notify(window, {.kind = NetNotice::Kind::SlotMissing, .number = index});
  return access == Access::Done;
}

// Wakes every call on a connection the window no longer holds; the socket is
// closed when the last owner lets go. Keeps the caller's last socket error.
void ShutDown(const std::shared_ptr<HeldConnection>& connection) {
  if (!connection) return;
  // Shutting down can overwrite the thread's last socket error, so it is saved and put back for a
  // caller about to report its own.
  int error = platform::LastSocketError();
  // Shutting down both ways wakes receives and sends blocked in other threads; the close itself
  // waits for the HeldConnection destructor.
  platform::ShutdownSocket(connection->socket, platform::ShutdownHow::Both);
  platform::SetLastSocketError(error);
}

void Remember(SlotRecord& record, const std::shared_ptr<HeldConnection>& taken) {
  record.taken = taken;
  // Only the latest taken connection is remembered; a second take overwrites the first.
  record.takenSocket = taken->socket;
}

// True while the connection last taken from the record is `socket` and open.
bool TakenAndInUse(const SlotRecord& record, platform::Socket socket) {
  // The value match alone is not enough: once the weak pointer has expired, the handle was closed
  // and may belong to a new socket.
  return record.takenSocket == socket && !record.taken.expired();
}

// Stores `socket` as the window's connection. False when the window has no record.
bool StoreConnection(platform::Window window, platform::Socket socket) {
  std::shared_ptr<HeldConnection> replaced;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = g_records.find(window);
    if (it == g_records.end()) return false;
    SlotRecord& record = it->second;
    // The old connection leaves the record and is remembered as taken, so calls still running on
    // it are recognised as the window's.
    replaced = std::move(record.connection);
    if (replaced) Remember(record, replaced);
    record.connection = std::make_shared<HeldConnection>(socket);
    record.slots[kSlotSocket] = socket;
    record.slots[kSlotCloseState] = kConnectionOpen;
  }
  // Done outside the lock; the replaced connection is closed when its last ConnectionUse ends, or
  // at this function's end when none holds it.
  ShutDown(replaced);
  return true;
}

}  // namespace

void AttachConnectionSlots(platform::Window window) {
  std::lock_guard<std::mutex> lock(g_lock);
  // An existing record, slots included, is left untouched.
  if (g_records.count(window)) return;
  SlotRecord record;
  // Every other slot keeps the zero from the record's initializer.
  record.slots[kSlotSocket] = platform::kNoSocket;
  g_records.emplace(window, std::move(record));
}

void DetachConnectionSlots(platform::Window window) {
  std::shared_ptr<HeldConnection> connection;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = g_records.find(window);
    if (it == g_records.end()) return;
    // Nothing is remembered as taken, since the record itself is erased.
    connection = std::move(it->second.connection);
    g_records.erase(it);
  }
  ShutDown(connection);
}

bool HasConnectionSlots(platform::Window window) {
  std::lock_guard<std::mutex> lock(g_lock);
  return g_records.count(window) != 0;
}

std::optional<int32_t> ReadWindowSlot(platform::Window window, int index) {
  int32_t value = 0;
  // A value is returned only when the access was Done.
  if (!Finish(window, WithSlot(window, index, false, [&](int32_t& slot) { value = slot; }), index)) return std::nullopt;
  return value;
}

bool WriteWindowSlot(platform::Window window, int index, int32_t value) {
  return Finish(window, WithSlot(window, index, true, [&](int32_t& slot) { slot = value; }), index);
}

std::optional<int32_t> AddWindowSlot(platform::Window window, int index, int32_t delta) {
  int32_t value = 0;
  auto add = [&](int32_t& slot) {
    // The sum is done in unsigned arithmetic, so it wraps instead of overflowing: 2147483647 plus
    // 1 stores -2147483648.
    slot = static_cast<int32_t>(static_cast<uint32_t>(slot) + static_cast<uint32_t>(delta));
    value = slot;
  };
  if (!Finish(window, WithSlot(window, index, true, add), index)) return std::nullopt;
  return value;
}

std::optional<int32_t> ExchangeWindowSlot(platform::Window window, int index, int32_t value) {
  int32_t old = 0;
  auto exchange = [&](int32_t& slot) {
    old = slot;
    slot = value;
  };
  if (!Finish(window, WithSlot(window, index, true, exchange), index)) return std::nullopt;
  return old;
}

bool CompareExchangeWindowSlot(platform::Window window, int index, int32_t expected, int32_t desired) {
  bool changed = false;
  auto exchange = [&](int32_t& slot) {
    changed = slot == expected;
    if (changed) slot = desired;
  };
  // False both when the access failed and when the slot held another value; the two cases are not
  // told apart.
  return Finish(window, WithSlot(window, index, true, exchange), index) && changed;
}

int SetWindowSocket(platform::Window window, platform::Socket socket) {
  // Every outcome other than Stored ends below with the socket closed here and the thread's last
  // socket error set for the caller.
  switch (HandOverPendingSocket(socket, window, [&] { return StoreConnection(window, socket); })) {
    case HandOver::Stored:
      return 1;
    case HandOver::Stopped:
      CloseQuiet(socket);
      platform::SetLastSocketError(platform::kSockInterrupted);
      return 0;
    // Falls through to the shared close below.
    case HandOver::NoWindow:
      break;
  }
  CloseQuiet(socket);
  platform::SetLastSocketError(platform::kSockTooManyUsers);
  return 0;
}

platform::Socket WindowSocket(platform::Window window) {
  auto value = ReadWindowSlot(window, kSlotSocket);
  // A slot holding 0 gives kNoSocket, the same as a missing record.
  return value && IsSocket(*value) ? *value : platform::kNoSocket;
}

void CloseWindowConnection(platform::Window window) {
  std::shared_ptr<HeldConnection> connection;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = g_records.find(window);
    // With no connection this returns early, so a second call neither shuts anything down nor
    // reports progress.
    if (it == g_records.end() || !it->second.connection) return;
    SlotRecord& record = it->second;
    connection = std::move(record.connection);
    Remember(record, connection);
    // kSlotCloseState is left as it is.
    record.slots[kSlotSocket] = platform::kNoSocket;
  }
  ShutDown(connection);
  NotifyProgress({NetProgress::Kind::SocketClosed, {}});
}

ConnectionUse::ConnectionUse(platform::Window window) : window_(window) {
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = g_records.find(window);
  // The copied pointer keeps the socket open for this object's lifetime; with no record `held_`
  // stays empty and Socket() gives kNoSocket.
  if (it != g_records.end()) held_ = it->second.connection;
}

platform::Socket ConnectionUse::Socket() const { return held_ ? held_->socket : platform::kNoSocket; }

bool ConnectionUse::Taken() const {
  if (!held_) return true;
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = g_records.find(window_);
  // Pointers are compared, not handle values, so a newer connection that happens to reuse the same
  // handle number still counts as taken.
  return it == g_records.end() || it->second.connection != held_;
}

bool IsWindowConnection(platform::Window window, platform::Socket socket) {
  // A non-socket value answers true without any lookup.
  if (!IsSocket(socket)) return true;
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = g_records.find(window);
  if (it == g_records.end()) return false;
  return it->second.slots[kSlotSocket] == socket || TakenAndInUse(it->second, socket);
}

bool WindowConnectionTaken(platform::Window window, platform::Socket socket) {
  if (!IsSocket(socket)) return false;
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = g_records.find(window);
  // The current slot 0 is excluded, so the live connection never counts as taken even if its
  // handle equals the remembered one.
  return it != g_records.end() && it->second.slots[kSlotSocket] != socket && TakenAndInUse(it->second, socket);
}

bool TakeCloseRequest(platform::Window window) {
  // Only a slot holding 1 changes; values 0 and 2 give false.
  return CompareExchangeWindowSlot(window, kSlotCloseState, kCloseRequested, kCloseReported);
}

void RequestReconnect(platform::Window window) { WriteWindowSlot(window, kSlotReconnect, 1); }

bool TakeReconnectRequest(platform::Window window) {
  // Reads and clears in one locked step; a missing record gives false.
  auto old = ExchangeWindowSlot(window, kSlotReconnect, 0);
  return old && *old != 0;
}

bool DispatchHeld(platform::Window window) {
  auto value = ReadWindowSlot(window, kSlotHold);
  return value && *value != 0;
}
