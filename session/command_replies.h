#pragma once
// What the chat commands share: their lines in the window's display, the
// usage line, the on/off message of a switch, the reading of a decimal
// argument, and the requests on the window's chat connection.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/post.h"
#include "protocol/chat_connection.h"

// `text` as a system line of `window`'s display.
void CommandReply(platform::Window window, std::string_view text);
// "usage: %s %s" with the command word and what it expects; false, so that a
// handler returns it and the input line keeps the command.
bool CommandUsage(platform::Window window, std::string_view word, std::string_view expected);
// "usage: %s\r\n*** The '%s' cmd does not accept '%s' as an argument." for
// the 'no' form of a command given an argument; false.
bool RefuseArgument(platform::Window window, std::string_view word, std::string_view argument);
// Said when a request needs the chat connection and there is none.
inline constexpr char kNotConnectedText[] = "*** Not connected.";
// The on/off message of switch `name`: "\033[1m*** name: ON \033[x1m(use
// /noname to turn it off)" or "... OFF ... (use /name to turn it on again)".
std::string OnOffMessage(std::string_view name, bool on);
// A decimal argument: blanks, an optional sign, then digits up to the first
// other byte; saturates at the 32-bit limits instead of wrapping. Nothing
// when no digit follows.
std::optional<int32_t> DecimalArgument(std::string_view text);
// Runs `request` on the window's chat connection and returns its result;
// kNotConnectedText and 0 when the window has no connection to run it on.
int RequestOnConnection(platform::Window window, const std::function<int(ChatConnection&)>& request);
