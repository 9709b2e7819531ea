#pragma once
// The debug packet log: dispatched packets under the tag "PACKET" and
// resynchronisation dumps under "RESYNCH", rendered printable.
#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/chat_packet.h"

// Raw bytes made printable the way the debug window shows them: with
// [Debug] Octal on, the escaped form of the settings store; otherwise bytes 32
// to 126, CR and LF as they are, the separator C0 80 as an empty guillemet
// pair, ESC as guillemet-ESC-guillemet and any other byte as two lower-case hex
// digits between guillemets.
std::string RenderBytes(std::string_view bytes);

// Logs the packet (its type, status, length and payload) under "PACKET".
void LogPacket(const ChatPacket& packet);
// Logs "Resynch data(%04X):" with the skipped count (its low 32 bits) and the
// header bytes.
void LogResync(uint64_t skipped, std::string_view header);
