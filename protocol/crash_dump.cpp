#include "protocol/crash_dump.h"

#include <string_view>

#include "platform/ask.h"
#include "platform/files.h"

void OfferCrashDump(const ChatPacket& packet) {
  platform::Answer answer =
      platform::Ask("Select YES to dump recent packets to 'YCRASH.LOG' ,select NO to quit", "Corvelle Exception",
                    platform::kAskYesNo | platform::kAskSystemModal);
  if (answer != platform::Answer::Yes) return;
  std::string_view record(reinterpret_cast<const char*>(&packet), sizeof packet);
  if (!platform::WriteFileAtomic(kCrashDumpFile, record)) platform::Ask("File write failed", "Error");
}
