#pragma once
// Where the protocol's events meet the rest of the program. Each outlet is a
// hook that the owning subsystem installs (the ignore list, the spam filter,
// the user list, the display styles, the transcript, the command modes ...);
// until one is installed the protocol behaves as if that subsystem let
// everything through, and tests install their own values.
#include <string>
#include <string_view>
#include <vector>

#include "core/display.h"
#include "platform/hook.h"

struct PacketCategory;

// Moments of a chat session that other subsystems follow (window state, room
// state, repeat-test history, quiet mode).
enum class SessionEvent {
  Started,         // the session thread began (the window state changes)
  ReceiveStarting, // connected and logged in: room state, rejoin flags, quiet mode and repeat history reset
  ReceiveEnded,    // the receive loop ended: repeat history and room authorisation cleared
  Ended,           // the socket is closed: room and window state reset
};

// A room text, emote or thought as the handlers extracted it.
struct RoomTextEvent {
  const PacketCategory& category;  // text, thought or emote
  std::string_view user;
  std::string_view room;
  std::string_view text;
  std::string_view extra;  // YCHT field 4, when present
  bool ownLine;            // a local echo of the user's own line
};

struct ChatOutlets {
  // The room-text display (markup, filters, sounds). Until it is installed a
  // room text is shown as a plain user line.
  Hook<void(const RoomTextEvent& event)> roomText;
  // Raw mode (the `raw` command): every event is shown. Default off.
  Hook<bool()> rawMode;
  // The show value of a display style is non-zero. Default shown.
  Hook<bool(LineStyle)> styleShown;
  // The name-column format: 0 as it is, 1 padded to 32, 2 right-aligned and
  // cut to 32, other values "???". Default 0.
  Hook<int()> nameColumn;
  // The user is on the ignore list / matches a name filter / is hidden by the
  // user list. Default no.
  Hook<bool(std::string_view user)> isIgnored;
  Hook<bool(std::string_view user)> nameFiltered;
  Hook<bool(std::string_view user)> hiddenUser;
  // Adds bytes to the filtered-lines meter.
  Hook<void(unsigned bytes)> countFiltered;
  // Adds a name to the recent-names list.
  Hook<void(std::string_view user)> addRecentName;
  // The transcript and relay outputs of a shown user line.
  Hook<void(std::string_view user, std::string_view prefix, std::string_view text)> transcript;
  // Anonymous mode: no client marker on outgoing text. Default off.
  Hook<bool()> anonymousMode;
  // The items of the client marker, each beginning with "~", in order. Default none.
  Hook<std::vector<std::string>()> clientMarkerItems;
  // True when the webcam uploader for the Chat ID is running. Default no.
  Hook<bool(std::string_view chatId)> uploaderRunning;
  // The verbose-status setting. Default off.
  Hook<bool()> verboseStatus;
  // The "sent" meter event of every room text, emote and thought.
  Hook<void()> messageSent;
  Hook<void(SessionEvent event)> sessionEvent;
};

// The program's outlets.
ChatOutlets& Outlets();
// Removes every installed outlet (tests start from the defaults).
void ResetOutlets();
