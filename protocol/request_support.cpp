/*
 * Helpers for the request builders: sending a refusal notice while passing a result through, and
 * reading the chat ID.
 */
#include "protocol/request_support.h"

#include "core/shared_settings.h"

int Refuse(ChatConnection& connection, const ProtocolNotice& refusal, int result) {
  Notify(connection.window, refusal);
  return result;
}

int RefuseForYmsg(ChatConnection& connection, const char* what, int result) {
  return Refuse(connection, {.kind = ProtocolNotice::Kind::NotForYmsg, .subject = what}, result);
}

std::string ChatId() { return ChatName(); }
