#pragma once
// The smiley menu: a small always-on-top window with one button per smiley
// code, drawn in the program's smiley font. A button inserts its code at the
// caret of the input line and gives the input line the focus; the window then
// closes unless "Keep Open" is ticked.
#include <windows.h>

// The menu is offered only when the program's smiley font is installed.
bool SmileyMenuAvailable();
// Opens (or brings forward) the menu for `inputLine` (an edit control or an
// editable combo box). Ctrl+S and the menu entry call it.
HWND OpenSmileyMenu(HWND owner, HWND inputLine);
