#pragma once
// Reading one incoming packet from the chat stream, with resynchronisation on
// a corrupted stream and rejection of oversized packets.
#include "protocol/chat_connection.h"
#include "protocol/chat_packet.h"

// Waits for data, then reads one whole packet of the protocol in force into
// `packet` (zeroed first): the header is checked ("YMSG", or "YCHT" with the
// version 00 00 01 00); bytes before a valid header are skipped with a notice;
// a packet of kHugePacketLength bytes or more is reported, drained in pieces
// of at most 1024 bytes and the next one read instead. The payload is followed
// by a NUL. Every header that passed the check counts as received.
// Returns 1 when a whole packet was read, 0 when the connection is closed or
// failed (a short read is reported unless the transport did so).
int ReadPacket(ChatConnection& connection, ChatPacket& packet);
