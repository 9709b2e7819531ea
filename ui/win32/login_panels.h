#pragma once
// The dialogs of the login path and the main window's side of the login,
// entered from the main window. The decisions are portable
// (ui/login_panel_rules.h, protocol/login_window.h); these are the
// windows around them.
#include <windows.h>

#include <string>

// The Login panel (modal over `owner`); its OK starts the login worker.
void ShowLoginPanel(HWND owner);
// The Chat panel (modal over `owner`); its OK starts the chat session, its
// "<<< Login" button goes back to the Login panel.
void ShowChatPanel(HWND owner);
// Opens an account page of the service in the browser, asking for name and
// password first unless an answer is remembered (see AccountPageNeedsDialog).
void OpenAccountPage(HWND owner, const std::string& caption, const std::string& target);

// The main window's handling of the login's commands and messages: the
// Login, Chat and AutoConnect commands (WM_COMMAND with kCommandLogin,
// kCommandChat, kCommandAutoConnect) and application message 9. True when
// `message` was one of them.
bool HandleLoginMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Shows the state of the Login and AutoConnect commands in `menu` (disabled
// Login while a login runs, checked Login after a successful one, checked
// AutoConnect while the flag is on); entries the menu lacks are left alone.
void UpdateLoginMenu(HMENU menu);
