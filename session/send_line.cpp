/*
 * Converts a composed line to UTF-8 and routes it. Without a connection it is only shown; in 'way'
 * mode it goes out as the away message; otherwise the away status is told first and the line goes
 * to the room.
 */
#include "session/send_line.h"

#include "platform/codepage.h"
#include "session/outgoing_line.h"

std::optional<std::string> OutgoingUtf8(std::string_view text, unsigned codePage) {
  std::string utf8;
  // A result of exactly kOutgoingLineCapacity bytes is refused too, which leaves room for the
  // terminator.
  if (!platform::CodePageToUtf8(text, codePage, &utf8) || utf8.size() >= kOutgoingLineCapacity) return std::nullopt;
  return utf8;
}

SendResult SendLine(ChatLineSender& sender, AwayHook& away, LineKind kind, std::string_view text,
                    unsigned codePage) {
  const std::optional<std::string> utf8 = OutgoingUtf8(text, codePage);
  if (!utf8) return SendResult::Refused;
  if (!sender.Connected()) {
    sender.ShowUnsent(kind, *utf8);
    return SendResult::NotConnected;
  }
  bool sent = false;
  if (away.WayMode()) {
    sent = sender.SendAwayMessage(*utf8);
  } else {
    away.ChatTextGoingOut();
    sent = sender.SendRoomLine(kind, *utf8);
  }
  if (sent) return SendResult::Sent;
  sender.SendFailed();
  return SendResult::Failed;
}
