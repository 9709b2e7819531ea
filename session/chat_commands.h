#pragma once
// The chat-side commands of the input line, registered as the program
// registers them: the room commands (room_commands.h), the ignore, buddy,
// user-list and replace commands (list_commands.h), the wire and login
// commands and the client commands (wire_commands.h), over the graph's parts.
#include "session/chat_command_window.h"
#include "session/command_table.h"
#include "session/program_graph.h"

// `graph` must outlive `table`'s handlers.
void RegisterChatCommands(CommandTable& table, ProgramGraph& graph, const ChatCommandWindow& window);
