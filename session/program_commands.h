#pragma once
// The one place where the program's parts give the command table their
// handlers: each subject registers its commands in a function of its own
// file, called from RegisterProgramCommands. A command no subject registers
// answers that it is not available yet.
#include "session/command_context.h"
#include "session/command_table.h"

void RegisterProgramCommands(CommandTable& table, const CommandContext& context);
