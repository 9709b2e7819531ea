#pragma once
// The commands of the input line that send, show or place text, or decide
// something of the window's own:
//  - say text: sent as room text without macros (/nosay lower-cases it);
//  - think text: a thought with macros (/nothink: an emote);
//  - emote text: an emote with macros (/noemote: a thought);
//  - echo text: the text with macros expanded put on the input line (the
//    line is kept, so the result stays there);
//  - emit text: the text with macros expanded shown in the display only;
//  - anon: anonymous mode on or off (until the chat ends);
//  - ver, version: the program's build;
//  - cls: the display emptied;
//  - exit, quit ["hard"]: the window closes ("hard": at once).
// A send that fails keeps the line (the route has beeped or shown why).
#include "session/command_context.h"
#include "session/command_table.h"

// Macro expansion for echo and emit stays within this many characters.
inline constexpr size_t kEchoCapacity = 511;

void RegisterTextCommands(CommandTable& table, const CommandContext& context);
