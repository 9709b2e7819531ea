#pragma once
// Routing incoming packets to their handlers, and the receive loop that reads
// and routes them one after the other.
#include <cstdint>

#include "protocol/category_table.h"
#include "protocol/chat_connection.h"
#include "protocol/chat_packet.h"
#include "protocol/protocol_mode.h"
#include "protocol/wire_names.h"

// A handler of incoming packets. It may change the packet record in place
// (separators become NULs). The result is informational (-1: the packet was
// dropped for a missing field).
using PacketHandler = int (*)(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category);

struct DispatchEntry {
  uint32_t type;  // YCHT type or YMSG service; 0 ends the table
  CategoryIndex category;
  PacketHandler handler;
};

struct DispatchTable {
  Protocol protocol;
  const DispatchEntry* entries;  // scanned in order up to the entry of type 0
};

// The first entry whose type equals `type` masked with kPacketTypeMask, or the
// terminating entry (the unknown-packet handler).
const DispatchEntry& FindDispatchEntry(const DispatchTable& table, uint32_t type);

// Handles one packet now: counts it as an error packet when its status says
// so (YCHT: non-zero; YMSG: negative), logs it by the debug flags, then runs
// the entry's handler under the fault guard, inside the batch bracket of the
// connection window's display (closed however the handler ends). After a fault (or a C++
// exception leaving the handler) the user is offered the crash dump; the
// caller goes on with the next packet.
void HandlePacket(ChatConnection& connection, const DispatchTable& table, ChatPacket& packet);

// The session thread's dispatch: waits (50 ms steps) while the connection's
// dispatch is held by the user interface and the program is not closing, then
// HandlePacket.
void DispatchPacket(ChatConnection& connection, const DispatchTable& table, ChatPacket& packet);

// Reads and dispatches packets until ReadPacket returns 0, and the user's own
// lines in turn with them (local_echo.h), the last ones after the end.
void RunReceiveLoop(ChatConnection& connection, const DispatchTable& table);
// The YCHT loop; the YMSG loop first marks the session as begun and clears the
// session identifier.
void RunYchtReceiveLoop(ChatConnection& connection);
void RunYmsgReceiveLoop(ChatConnection& connection);
