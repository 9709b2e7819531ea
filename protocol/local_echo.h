#pragma once
// Showing one's own line in the room's style: a YCHT-style text packet made
// locally and dispatched as if the server had sent it. The packet is made on
// the sending thread (the user interface's) and dispatched on the chat
// session thread, which runs every handler and so every event (chat_events.h).
#include <string_view>

#include "protocol/chat_connection.h"
#include "protocol/line_kind.h"
#include "protocol/own_line_queue.h"

// Builds a YCHT packet of type Text, Thought (the text wrapped) or Emote by
// `kind`, carrying kLocalPacketBit when `ownLine` (the line is the user's
// own): the current room (or "noroom:1"), C0 80, the user, C0 80, the
// text and, when at least 14 bytes of the payload's room remain, the style
// tag. Text that does not fit the payload is cut. The packet waits in the
// connection's session (ChatSession::ownLines) for the session thread, which
// dispatches it through the YCHT table whatever protocol is in force
// (RunOwnLines), in turn with the incoming packets; the caller never waits.
void InjectLocalPacket(ChatConnection& connection, std::string_view user, std::string_view text, LineKind kind,
                       bool ownLine);

// The session thread, between two incoming packets and while it waits for
// one: dispatches the own lines waiting in the connection's session, in the
// order they were made, as it dispatches an incoming packet (DispatchPacket:
// they too wait while the user interface holds incoming handling). Lines
// that found the queue full are reported after them (OwnLinesNotShown).
void RunOwnLines(ChatConnection& connection);

// While it lives (a receive loop), every own line queued for the
// connection's session raises a wake of the connection's transport, which
// ends the session thread's wait for data at once: the line is shown without
// waiting for the wait's next step.
class OwnLineWaking {
 public:
  explicit OwnLineWaking(ChatConnection& connection);
  ~OwnLineWaking();
  OwnLineWaking(const OwnLineWaking&) = delete;
  OwnLineWaking& operator=(const OwnLineWaking&) = delete;

 private:
  OwnLineQueue& queue_;
};
