#pragma once
// What several commands of the input line say and read alike: the on/off
// message of a switch, the usage lines, a decimal argument, the state a
// switch command asks for, their lines in the window's display and the
// requests on the window's chat connection.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/post.h"
#include "protocol/chat_connection.h"
#include "session/command_table.h"

// "\033[1m*** history: ON \033[x1m(use /nohistory to turn it off)", or for
// OFF "(use /history to turn it on again)".
std::string OnOffMessage(std::string_view name, bool on);
// "usage: /ping minutes".
std::string UsageLine(std::string_view word, std::string_view expected);
// The 'no' form given an argument it does not take:
// "usage: /noaway\r\n*** The '/noaway' cmd does not accept '2' as an argument."
std::string RefusedArgumentLine(std::string_view word, std::string_view argument);

// A decimal argument: blanks, an optional sign, then digits up to the first
// other byte; values beyond the range of int32_t stay at its ends instead of
// wrapping. Nothing when no digit follows.
std::optional<int32_t> DecimalArgument(std::string_view text);

// The state a switch command asks for: the 'no' form is off; an argument
// sets it to (argument != 0); without one the state flips.
bool SwitchState(const CommandCall& call, bool current);

// The file a command's argument names: the whole argument (a name may hold
// spaces) without its trailing blanks, found beside the settings file when
// relative (BesideSettings); "" when nothing is named.
std::string NamedFile(std::optional<std::string_view> argument);

// `text` as a system line of `window`'s display.
void CommandReply(platform::Window window, std::string_view text);
// UsageLine in `window`'s display; false, so that a handler returns it and
// the input line keeps the command.
bool CommandUsage(platform::Window window, std::string_view word, std::string_view expected);
// RefusedArgumentLine in `window`'s display; false.
bool RefuseArgument(platform::Window window, std::string_view word, std::string_view argument);
// Said when a request needs the chat connection and there is none.
inline constexpr char kNotConnectedText[] = "*** Not connected.";
// Runs `request` on the window's chat connection and returns its result;
// kNotConnectedText and 0 when the window has no connection to run it on.
int RequestOnConnection(platform::Window window, const std::function<int(ChatConnection&)>& request);
