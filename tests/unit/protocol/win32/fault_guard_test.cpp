// The handler guard under Windows: a fault in a handler is caught, the user is
// offered the dump, the locks the handler held are free again, the next packet
// is handled, and a fault that a system library catches itself is left to it.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/fault_release.h"
#include "protocol/dispatch.h"
#include "platform/fault_guard.h"
#include "protocol/send_packet.h"
#include "tests/support/tcp_test_server.h"
#include "tests/unit/protocol/protocol_fixture.h"

namespace {

volatile int* g_nowhere = nullptr;
volatile int g_zero = 0;
int g_handled = 0;

void WriteThroughNull(void*) { *g_nowhere = 1; }
void DivideByZero(void* out) { *static_cast<int*>(out) = 100 / g_zero; }
void Returns(void* out) { *static_cast<int*>(out) = 7; }

TEST(FaultGuard, CatchesAccessViolationAndDivisionByZero) {
  int value = 0;
  EXPECT_FALSE(platform::RunGuarded(WriteThroughNull, nullptr));
  EXPECT_FALSE(platform::RunGuarded(DivideByZero, &value));
  EXPECT_TRUE(platform::RunGuarded(Returns, &value));
  EXPECT_EQ(value, 7);
  // The guard is disarmed again: a second fault is caught by a fresh guard only.
  EXPECT_FALSE(platform::RunGuarded(WriteThroughNull, nullptr));
}

void ProbeNull(void* out) { *static_cast<BOOL*>(out) = IsBadReadPtr(nullptr, 4); }

TEST(FaultGuard, LeavesAFaultThatTheSystemLibraryHandlesItself) {
  // IsBadReadPtr catches its own access violation: no crash prompt, no jump.
  BOOL bad = FALSE;
  EXPECT_TRUE(platform::RunGuarded(ProbeNull, &bad));
  EXPECT_TRUE(bad);
}

std::mutex g_lock;
void FaultWhileLocked(void*) {
  platform::ReleasedOnFault<std::mutex> lock(g_lock);
  *g_nowhere = 1;
}

TEST(FaultGuard, ReleasesTheLocksTheHandlerHeld) {
  EXPECT_FALSE(platform::RunGuarded(FaultWhileLocked, nullptr));
  ASSERT_TRUE(g_lock.try_lock());
  g_lock.unlock();
  EXPECT_EQ(platform::HeldFaultLocks(), 0u);
}

int FaultingHandler(ChatConnection&, ChatPacket&, const PacketCategory&) {
  *g_nowhere = 1;
  return 0;
}

int CountingHandler(ChatConnection&, ChatPacket&, const PacketCategory&) {
  ++g_handled;
  return 0;
}

class GuardedDispatch : public ProtocolTest {};

TEST_F(GuardedDispatch, AFaultingHandlerDoesNotEndTheLoop) {
  static const DispatchEntry kEntries[] = {
      {0x41, kCategoryText, FaultingHandler},
      {0, kCategoryUnknown, CountingHandler},
  };
  const DispatchTable table{Protocol::Ycht, kEntries};
  g_handled = 0;
  transport_.SetIncoming(ServerYcht(0x41, 0, "boom") + ServerYcht(0x69, 0, "1"));
  RunReceiveLoop(connection_, table);
  EXPECT_EQ(notices_.Questions(), std::vector<std::string>{"CrashDump"});
  EXPECT_EQ(g_handled, 1);
}

// A transport whose send faults, as a broken socket layer would inside a reply.
struct FaultingTransport : MemoryTransport {
  int SendAll(const uint8_t*, size_t, const char*) override {
    *g_nowhere = 1;
    return 0;
  }
};

int ReplyingHandler(ChatConnection& connection, ChatPacket&, const PacketCategory&) {
  PacketBuilder packet;
  BeginYchtPacket(packet, 0x62);
  SendPacket(connection, packet, "ping the server");
  return 0;
}

TEST_F(GuardedDispatch, AFaultInsideASendLeavesTheSendLockFree) {
  static const DispatchEntry kEntries[] = {
      {0x41, kCategoryText, ReplyingHandler},
      {0, kCategoryUnknown, CountingHandler},
  };
  const DispatchTable table{Protocol::Ycht, kEntries};
  FaultingTransport faulting;
  faulting.SetIncoming(ServerYcht(0x41, 0, "reply"));
  ChatConnection replying{display_.Window(), faulting, session_, events_};
  RunReceiveLoop(replying, table);
  EXPECT_EQ(notices_.Questions(), std::vector<std::string>{"CrashDump"});
  // Another thread can send now; a lock left held would block it for good.
  auto sent = std::make_shared<std::atomic<bool>>(false);
  std::thread([this, sent] {
    PacketBuilder packet;
    BeginYchtPacket(packet, 0x62);
    SendPacket(connection_, packet, "ping the server");
    *sent = true;
  }).detach();
  EXPECT_TRUE(WaitUntil([&] { return sent->load(); }, 5000));
}

}  // namespace
