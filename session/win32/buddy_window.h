#pragma once
// The buddy window: "%s's Buddys", one row a buddy of the display list drawn
// as its four presence markers, a space and the name ("CP-Y pal"), four boxes
// that choose which buddies are shown ([Options] ShowBuddyMode: Pager, Chat,
// Offline, Games), and buttons for the selected buddy. It follows the
// BuddyList through posted refreshes, so the session thread's presence updates
// never touch the window. One buddy window exists at a time; it lives on the
// user-interface thread and keeps its placement as "BuddyList".
#include <windows.h>

#include <functional>
#include <string>

class BuddyList;

// What the buttons do with the selected buddy's name (the other dialogs and
// private messages belong elsewhere); an action left empty disables its button.
struct BuddyWindowActions {
  std::function<void(const std::string& name)> goTo;            // "&Go To": the go-to dialog, prefilled
  std::function<void(const std::string& name)> invite;          // "&Invite": the invite dialog
  std::function<void(const std::string& name)> privateMessage;  // "P&M" and a double click
};

// Control ids, for tests and the dialog's keyboard.
inline constexpr int kBuddyListId = 1001;
inline constexpr int kBuddyPagerId = 1002;
inline constexpr int kBuddyChatId = 1003;
inline constexpr int kBuddyOfflineId = 1004;
inline constexpr int kBuddyGamesId = 1005;
inline constexpr int kBuddyGoToId = 1006;
inline constexpr int kBuddyInviteId = 1007;
inline constexpr int kBuddyMessageId = 1008;
inline constexpr int kBuddyDeleteId = 1009;

// Opens the buddy window for `buddies` (which must outlive it) or brings the
// open one to the front. `chatName` titles it. The window is modeless: the
// program's message loop gives it the dialog keys.
HWND OpenBuddyWindow(HWND owner, BuddyList& buddies, const std::string& chatName, BuddyWindowActions actions);
// The open buddy window, or null.
HWND BuddyWindow();
// Retitles the open window for another Chat ID (a new login).
void RetitleBuddyWindow(const std::string& chatName);
// Closes the open window (saving its placement).
void CloseBuddyWindow();
