/*
 * Runs each incoming packet through its table entry: the type, with the local bit masked off,
 * picks the entry, the status updates the error counter, and the debug flags decide logging. The
 * handler then runs guarded inside a display batch. The YMSG loop marks the session begun and
 * clears its identifier before reading, and the receive loop reuses one packet record for every
 * read.
 */
#include "protocol/dispatch.h"

#include "core/app_record.h"
#include "core/debug_log.h"
#include "core/display.h"
#include "platform/fault_guard.h"
#include "platform/threads.h"
#include "protocol/crash_dump.h"
#include "protocol/dispatch_tables.h"
#include "protocol/local_echo.h"
#include "protocol/packet_log.h"
#include "protocol/packet_reader.h"

namespace {
constexpr unsigned kHoldPollMs = 50;

struct HandlerCall {
  const DispatchEntry* entry;
  ChatConnection* connection;
  ChatPacket* packet;
};

// Adapts the entry's handler to the plain function and context pointer that RunGuarded takes.
void CallHandler(void* context) {
  auto* call = static_cast<HandlerCall*>(context);
  call->entry->handler(*call->connection, *call->packet, Category(call->entry->category));
}

bool IsErrorStatus(Protocol protocol, int32_t status) { return protocol == Protocol::Ycht ? status != 0 : status < 0; }

bool ShouldLog(ChatConnection& connection, const ChatPacket& packet, const PacketCategory& category) {
  if (DebugEnabled(kDebugAllPackets)) return true;
  // Here an error packet is any non-zero status for both protocols, unlike IsErrorStatus.
  if (DebugEnabled(kDebugErrorPackets) && packet.status != 0) return true;
  return DebugEnabled(kDebugSelectedPackets) && connection.events.CategoryShown(category);
}
}  // namespace

const DispatchEntry& FindDispatchEntry(const DispatchTable& table, uint32_t type) {
  const uint32_t masked = type & kPacketTypeMask;
  // A local-echo type such as 0x8000|n is matched as n. The walk relies on the type-0 terminator,
  // which also catches a masked type of 0.
  const DispatchEntry* entry = table.entries;
  while (entry->type != 0 && entry->type != masked) ++entry;
  return *entry;
}

void HandlePacket(ChatConnection& connection, const DispatchTable& table, ChatPacket& packet) {
  const DispatchEntry& entry = FindDispatchEntry(table, packet.type);
  if (IsErrorStatus(table.protocol, packet.status)) connection.session.counters.errorPackets.fetch_add(1);
  if (ShouldLog(connection, packet, Category(entry.category))) LogPacket(packet);
  HandlerCall call{&entry, &connection, &packet};
  // Built outside the guarded call, so its destructor still runs after a fault.
  DisplayBatch batch(connection.window);  // what the handler writes goes in at once
  if (!platform::RunGuarded(CallHandler, &call)) OfferCrashDump(connection.window, packet);
}

void DispatchPacket(ChatConnection& connection, const DispatchTable& table, ChatPacket& packet) {
  while (!App().closing.load() && connection.transport.DispatchHeld()) platform::SleepMs(kHoldPollMs);
  // Closing the program ends the wait, so the packet is still handled.
  HandlePacket(connection, table, packet);
}

void RunReceiveLoop(ChatConnection& connection, const DispatchTable& table) {
  OwnLineWaking waking(connection);
  ChatPacket packet;
  while (ReadPacket(connection, packet)) DispatchPacket(connection, table, packet);
  RunOwnLines(connection);  // lines sent before the end are shown all the same
}

void RunYchtReceiveLoop(ChatConnection& connection) { RunReceiveLoop(connection, YchtDispatchTable()); }

void RunYmsgReceiveLoop(ChatConnection& connection) {
  connection.session.sessionBegun = true;
  connection.session.clearSessionId();
  RunReceiveLoop(connection, YmsgDispatchTable());
}
