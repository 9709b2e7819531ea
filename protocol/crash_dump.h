#pragma once
// What the user is offered after an incoming handler faulted.
#include "protocol/chat_packet.h"

inline constexpr char kCrashDumpFile[] = "YCRASH.LOG";

// Asks (system-modal yes/no, titled "Corvelle Exception") whether to dump the
// packet; on YES writes the whole 2048-byte record to "YCRASH.LOG" in the
// current directory, replacing an old one, and says "File write failed" when
// that fails.
void OfferCrashDump(const ChatPacket& packet);
