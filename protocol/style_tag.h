#pragma once
// The client's own marker on outgoing chat text ("<font CRVL ", items, "~>")
// and the thought wrapping of outgoing thoughts.
#include <cstddef>
#include <string>
#include <string_view>

#include "protocol/chat_events.h"
#include "protocol/packet_builder.h"

// The client-identification block: "<font CRVL ", the items, "~>". Another
// client's block begins "<font ext ".
inline constexpr std::string_view kClientMarkerStart = "<font CRVL ";
inline constexpr std::string_view kClientMarkerEnd = "~>";
inline constexpr std::string_view kOtherClientMarkerStart = "<font ext ";

// Text-bearing packets keep their style tag within the first 512 bytes,
// counted from the first header byte.
inline constexpr size_t kStyleTagBudget = 512;
// The room the smallest marker needs: 13 bytes and a terminating zero.
inline constexpr size_t kStyleTagMinRoom = 14;

// The marker that fits, with a terminating zero, into `room` bytes: the
// client-marker items that `client` names are added in order while they fit.
// Empty when `room` is below kStyleTagMinRoom or anonymous mode is on.
std::string ClientMarker(size_t room, ChatEvents& client);

// Appends the marker to the packet with the room left below the budget.
void AppendStyleTag(PacketBuilder& packet, ChatEvents& client);

// ". o O ( " ESC "[*m" text ESC "[%m" " )".
std::string WrapThought(std::string_view text);
