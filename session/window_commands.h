#pragma once
// The commands that switch a setting of the chat display, saved at once and
// applied to the window:
//   /zoom [n]: [Options] Zoom, the display's zoom n/64 (kept within 2..4096);
//     without n, and with /nozoom, back to 64. "*** Zoom is: %d/64".
//   /wrap [0/1]: the colour scheme's TextWrap ([Font%u]), whether the
//     display wraps long lines, with the on/off message; /nowrap turns it off.
#include "session/command_context.h"
#include "session/command_table.h"

void RegisterWindowCommands(CommandTable& table, const CommandContext& context);
