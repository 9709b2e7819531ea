#pragma once
// The user-list pane beside the chat display: a status line over an owner-
// drawn list box with one row a user of the room. Each row's item text is the
// user's name, so screen readers and tests read the list as it stands. The
// pane follows a UserList (and a BuddyList for highlighting) that the chat
// session thread changes: a change posts the pane a refresh, and the pane
// copies the list on the user-interface thread and brings its rows up to date,
// keeping the selection and the view steady; after a room entry it scrolls
// the user's own row to the middle.
//
// The pane tells its parent of the user's choices by posting:
//   kUserListSelected (WM_APP + 3): wParam the pane's id, lParam the row
//   kUserListOpened   (WM_APP + 4): wParam the pane's id, lParam the row (double click)
#include <windows.h>

#include <string>

class BuddyList;
class UserList;

inline constexpr UINT kUserListSelected = WM_APP + 3;
inline constexpr UINT kUserListOpened = WM_APP + 4;

// What the pane draws with; the main window fills it from the settings.
struct UserListLook {
  bool showStatusLine = true;  // [Options] ShowUserList
  bool hiliteBuddies = true;   // [Options] HiliteBud
  bool clientId = false;       // [Options] ClientID non-zero
  bool toolTips = true;        // [Options] ToolTip
  int autoAwayMinutes = 15;    // [Options] AutoAway
  int32_t textColour = 0, backColour = 0;            // [Options] LbFg, LbBg
  int32_t highTextColour = 0, highBackColour = 0;    // [Options] HighF, HighB
  std::string following;       // the user being followed
};
// The look from the application record's options (user-interface thread).
UserListLook UserListLookFromOptions();

// Creates the pane as a child of `parent` with control id `id`. `users` (and
// `buddies`, which may be null) must outlive the pane. The pane's font is the
// default GUI font until the parent sends WM_SETFONT. Null on failure.
HWND CreateUserListControl(HWND parent, int id, UserList& users, BuddyList* buddies);
// The list box inside the pane.
HWND UserListBox(HWND pane);
void SetUserListLook(HWND pane, const UserListLook& look);
// The selected user's name, empty when none.
std::string SelectedUserName(HWND pane);
// The status line's text as drawn last.
std::string UserListStatusText(HWND pane);
// Brings the rows up to date at once (what the posted refresh does).
void RefreshUserList(HWND pane);
