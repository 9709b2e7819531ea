#include "protocol/system_lines.h"

#include <string>

#include "protocol/chat_outlets.h"

void WriteLine(platform::Window window, LineStyle style, std::string_view text) {
  std::string line;
  line.reserve(text.size() + 2);
  line.append(text).append("\r\n");
  ChatPrint(window, style, line);
}

void WriteSystemLine(platform::Window window, std::string_view text) { WriteLine(window, LineStyle::Error, text); }

void WriteVerboseLine(platform::Window window, std::string_view text) {
  if (Outlets().verboseStatus.Call().value_or(false)) WriteLine(window, LineStyle::Text, text);
}
