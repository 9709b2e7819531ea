#pragma once
// What the user is offered after an incoming handler faulted.
#include "platform/post.h"
#include "protocol/chat_packet.h"

inline constexpr char kCrashDumpFile[] = "YCRASH.LOG";

// Asks the CrashDump question on `window`'s thread; on YES writes the whole
// 2048-byte record to "YCRASH.LOG" in the current directory, replacing an old
// one, and reports CrashDumpWriteFailed when that fails.
void OfferCrashDump(platform::Window window, const ChatPacket& packet);
