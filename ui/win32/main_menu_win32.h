#pragma once
// The main menu and the accelerator table built from their portable tables.
#include <windows.h>

#include "ui/command_handlers.h"

// The menu bar with every entry of the table, long captions.
HMENU BuildMainMenu();
// Greys the entries of `popup` without a handler and sets the check marks.
void UpdateMenuStates(HMENU popup, const CommandHandlers& handlers);
// Shows the long or the short top-level captions; true when they changed.
bool SetMenuCaptionsNarrow(HMENU menu, bool narrow);
// The width the long top-level captions need in `window`'s menu bar.
int LongMenuCaptionsWidth(HWND window);
// The accelerator table of the main window; nullptr on failure.
HACCEL CreateMainAccelerators();
