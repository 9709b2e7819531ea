#pragma once
// /motd: sends the next message of the day (the next line of "motd.txt"
// beside the program, MessagesOfTheDay) to the room as SPEAK text, the way a
// typed line goes (macros expanded, composed with the tool bar, sent only
// while connected). Without a file or a line it says so and keeps the line.
#include "session/command_context.h"
#include "session/command_table.h"

// Sends the graph's next message of the day as `line` gives it; true when it
// was sent. Says kNoMotdText when there is none.
bool SendMessageOfTheDay(const CommandContext& context, const RoutedLine& line);

void RegisterMotdCommand(CommandTable& table, const CommandContext& context);
