#pragma once
// Saving and restoring a window's placement in [Placement].
#include <windows.h>

// Writes [Placement] name = left,top,width,height,show of the normal rectangle.
bool SavePlacement(HWND window, const char* name);

// Moves the window to its stored placement (kept on the work area). With
// flags -1 it is only moved and sized and the stored show state is returned
// for the caller to apply; otherwise it is moved (and sized unless bit 0 of
// flags is clear) and shown in the stored state. A missing or malformed value
// minimises and restores the window, saves its current placement and returns 1.
int RestorePlacement(HWND window, const char* name, int flags);
