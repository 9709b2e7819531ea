/*
 * Writes protocol lines ending in CR LF to a chat display, with progress lines gated by a
 * process-wide atomic verbose switch.
 */
#include "protocol/system_lines.h"

#include <atomic>
#include <string>

namespace {
// Atomic so any thread may read or set it without a lock.
std::atomic<bool> g_verboseStatus{false};
}

bool VerboseStatus() { return g_verboseStatus.load(); }
void SetVerboseStatus(bool on) { g_verboseStatus.store(on); }

void WriteLine(platform::Window window, LineStyle style, std::string_view text) {
  std::string line;
  line.reserve(text.size() + 2);
  line.append(text).append("\r\n");
  ChatPrint(window, style, line);
}

void WriteSystemLine(platform::Window window, std::string_view text) { WriteLine(window, LineStyle::Error, text); }

void WriteVerboseLine(platform::Window window, std::string_view text) {
  if (VerboseStatus()) WriteLine(window, LineStyle::Text, text);
}
