#pragma once
// Shared steps of the request builders.
#include <string>
#include <string_view>

#include "protocol/chat_connection.h"

#include "protocol/protocol_notices.h"

// Reports `refusal` (one of the refused-request notices) to the connection's
// window and returns `result`.
int Refuse(ChatConnection& connection, const ProtocolNotice& refusal, int result);
// Refuses with NotForYmsg: the request `what` exists in YCHT only.
int RefuseForYmsg(ChatConnection& connection, const char* what, int result);
// The Chat ID (the application record's chat name, read under its lock).
std::string ChatId();
