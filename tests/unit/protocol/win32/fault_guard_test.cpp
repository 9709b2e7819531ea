// The handler guard under Windows: a fault in a handler is caught, the user is
// offered the dump, and the next packet is handled.
#include <gtest/gtest.h>

#include "protocol/dispatch.h"
#include "protocol/fault_guard.h"
#include "tests/support/scripted_answers.h"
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
  EXPECT_FALSE(RunGuarded(WriteThroughNull, nullptr));
  EXPECT_FALSE(RunGuarded(DivideByZero, &value));
  EXPECT_TRUE(RunGuarded(Returns, &value));
  EXPECT_EQ(value, 7);
  // The guard is disarmed again: a second fault is caught by a fresh guard only.
  EXPECT_FALSE(RunGuarded(WriteThroughNull, nullptr));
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
  ScriptedAnswers answers({platform::Answer::No});
  g_handled = 0;
  transport_.SetIncoming(ServerYcht(0x41, 0, "boom") + ServerYcht(0x69, 0, "1"));
  RunReceiveLoop(connection_, table);
  EXPECT_EQ(answers.Titles(), std::vector<std::string>{"Corvelle Exception"});
  EXPECT_EQ(g_handled, 1);
}

}  // namespace
