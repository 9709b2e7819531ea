#pragma once
// Whether a user's event is shown, and the common way of showing it.
#include <cstddef>
#include <string>
#include <string_view>

#include "protocol/category_table.h"
#include "protocol/chat_connection.h"

// The category gate. Shown in raw mode; hidden while the category's style is
// hidden (unless the category is always shown); shown without a user name;
// hidden, with `payloadLength` added to the filtered-lines meter, when the user
// is ignored, matches a name filter or is hidden by the user list; else shown.
bool CategoryShows(const PacketCategory& category, std::string_view user, size_t payloadLength);

// The name column: the name and the separator in the format chosen by the
// name-column setting (0 "%s%s", 1 "%-32s%s", 2 "%32.32s%s", other "???%s").
std::string NameColumn(std::string_view user, std::string_view separator);

// Shows an event of a user: passes the gate (the text's length counts as the
// payload), adds the user to the recent names, writes the name column in the
// Name style, the category's prefix tag and the text and CR LF in the
// category's style into `target`, and hands (user, prefix, text) to the
// transcript. Returns true when the line was shown.
bool ShowUserLine(ChatConnection& connection, std::string_view user, const PacketCategory& category,
                  platform::Window target, std::string_view text);
