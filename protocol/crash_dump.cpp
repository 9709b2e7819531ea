/*
 * Offers the user a file copy of the raw packet record after a handler fault, asking first and
 * reporting a failed write.
 */
#include "protocol/crash_dump.h"

#include <string_view>

#include "platform/files.h"
#include "protocol/protocol_notices.h"

void OfferCrashDump(platform::Window window, const ChatPacket& packet) {
  if (!Confirm(window, {ProtocolQuestion::Kind::CrashDump, {}})) return;
  std::string_view record(reinterpret_cast<const char*>(&packet), sizeof packet);
  if (!platform::WriteFileAtomic(kCrashDumpFile, record))
    Notify(window, {.kind = ProtocolNotice::Kind::CrashDumpWriteFailed});
}
