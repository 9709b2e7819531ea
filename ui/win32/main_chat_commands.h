#pragma once
// The chat commands of the main window's input line (session/chat_commands.h)
// over the window's graph, with the window's dialogs, panes and ping timer.
#include "session/command_table.h"
#include "ui/win32/main_window_state.h"

// Registers them in `table`, which the window's line route owns; the route
// goes before the graph, so the handlers may hold the graph's parts.
void RegisterMainChatCommands(CommandTable& table, MainWindowState& state);
