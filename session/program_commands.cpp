/*
 * Fills the command table, one subject at a time, with the handlers that each subject's own
 * registration function adds.
 */
#include "session/program_commands.h"

#include "session/filter_commands.h"
#include "session/motd_command.h"
#include "session/program_graph.h"
#include "session/program_start_commands.h"
#include "session/setting_commands.h"
#include "session/text_commands.h"
#include "session/window_commands.h"

void RegisterProgramCommands(CommandTable& table, const CommandContext& context) {
  // The filter commands get the graph's filters and a callback that asks the window to show why.
  RegisterFilterCommands(table, context.graph.filters, [&window = context.window] { window.ShowWhy(); });
  RegisterSettingCommands(table, context);
  RegisterTextCommands(table, context);
  RegisterProgramStartCommands(table, context);
  RegisterMotdCommand(table, context);
  RegisterWindowCommands(table, context);
}
