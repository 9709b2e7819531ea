#pragma once
// What several commands of the input line say and read alike: the on/off
// message of a switch, the usage lines, a decimal argument and the state a
// switch command asks for.
#include <cstdint>
#include <string>
#include <string_view>

#include "session/command_table.h"

// "\033[1m*** history: ON \033[x1m(use /nohistory to turn it off)", or for
// OFF "(use /history to turn it on again)".
std::string OnOffMessage(std::string_view name, bool on);
// "usage: /ping minutes".
std::string UsageLine(std::string_view word, std::string_view expected);
// The 'no' form given an argument it does not take:
// "usage: /noaway\r\n*** The '/noaway' cmd does not accept '2' as an argument."
std::string RefusedArgumentLine(std::string_view word, std::string_view argument);

// A decimal argument: an optional sign and the digits that follow (any other
// character ends them; none give 0). Values beyond the range of int32_t stay
// at its ends instead of wrapping.
int32_t DecimalArgument(std::string_view text);

// The state a switch command asks for: the 'no' form is off; an argument
// sets it to (argument != 0); without one the state flips.
bool SwitchState(const CommandCall& call, bool current);
