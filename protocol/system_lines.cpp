#include "protocol/system_lines.h"

#include <string>

void WriteLine(platform::Window window, LineStyle style, std::string_view text) {
  std::string line;
  line.reserve(text.size() + 2);
  line.append(text).append("\r\n");
  ChatPrint(window, style, line);
}

void WriteSystemLine(platform::Window window, std::string_view text) { WriteLine(window, LineStyle::Error, text); }
