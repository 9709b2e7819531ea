#pragma once
// Painting one row of the user list from its look (user_row_look.h): the
// client bars or web-server icon at the left edge, the away icon 14 pixels in,
// the name from 30 pixels, the strikeout lines over it.
#include <windows.h>

#include <string_view>

#include "session/user_row_look.h"
#include "session/win32/user_list_control.h"

struct RowColours {
  COLORREF text;
  COLORREF background;
};
// The colours of a row: the look's normal or highlighted pair (defaults when
// a stored pair is unusable), the system's selection colours when selected.
RowColours ChooseRowColours(const UserListLook& look, bool highlighted, bool selected);
void PaintBackground(HDC dc, const RECT& rect, COLORREF colour);
void PaintUserRow(HDC dc, const RECT& rect, std::string_view name, const UserRowLook& look, RowColours colours);
// The colour of a client bar.
COLORREF BarColour(ClientBar bar);
