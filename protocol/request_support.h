#pragma once
// Shared steps of the request builders.
#include <string>
#include <string_view>

#include "protocol/chat_connection.h"

// Writes a refusal line to the connection's display and returns `result`.
int Refuse(ChatConnection& connection, std::string_view line, int result);
// Refuses with "*** %s not implemented for YMSG".
int RefuseForYmsg(ChatConnection& connection, const char* what, int result);
// The Chat ID (the application record's chat name, read under its lock).
std::string ChatId();
