#pragma once
// The filters' own commands of the input line: "/why" explains the last
// auto-ignore, "/oops" takes it back.
#include <functional>
#include <utility>

#include "session/chat_filters.h"
#include "session/command_table.h"

// Gives `table` the filters' commands: "why" runs `showWhy` (the "Why"
// window over the last auto-ignore), "oops" un-ignores the last auto-ignored
// user through `filters`, which reports it. Both are done whatever follows.
void RegisterFilterCommands(CommandTable& table, ChatFilters& filters, std::function<void()> showWhy);
