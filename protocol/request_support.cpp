#include "protocol/request_support.h"

#include "core/shared_settings.h"
#include "core/text_format.h"
#include "protocol/system_lines.h"

int Refuse(ChatConnection& connection, std::string_view line, int result) {
  WriteSystemLine(connection.window, line);
  return result;
}

int RefuseForYmsg(ChatConnection& connection, const char* what, int result) {
  return Refuse(connection, FormatString("*** %s not implemented for YMSG", what), result);
}

std::string ChatId() { return ChatName(); }
