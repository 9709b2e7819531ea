#pragma once
// Sending a built packet. All sends of every thread go through SendPacket and
// one lock, held from the length fix-up to the end of the send, so packets
// never interleave on the wire.
#include "protocol/chat_connection.h"
#include "protocol/packet_builder.h"

// Fills in the length field (YCHT: total - 16 as 32 bits at offset 12; YMSG:
// total - 20 as 16 bits at offset 8), sends the whole packet and counts the
// attempt in the session's packets-sent counter. `label` is the request's
// wording for error reports ("join a room"). Returns the transport's result:
// 1 on success, 0 after a failure it reported.
int SendPacket(ChatConnection& connection, PacketBuilder& packet, const char* label);
