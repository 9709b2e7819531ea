#pragma once
// The commands of the input line that start programs, each on a worker so
// that the window's thread never waits for the system:
//  - cmd command args: the program (a first word in double quotes may hold
//    blanks) with the rest as its arguments; no argument: usage;
//  - fork: a second copy of this program with its own start-up arguments.
// A program that cannot be started is reported in the window's display.
#include <string>
#include <string_view>

#include "session/command_context.h"
#include "session/command_table.h"

// The program and the arguments of a cmd line.
struct ProgramLine {
  std::string program;
  std::string args;
  bool operator==(const ProgramLine&) const = default;
};
// `text` split: a first word in double quotes runs to the closing quote (to
// the end when there is none), else to the first blank; blanks after it are
// skipped.
ProgramLine SplitProgramLine(std::string_view text);

void RegisterProgramStartCommands(CommandTable& table, const CommandContext& context);
