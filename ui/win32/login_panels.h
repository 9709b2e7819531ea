#pragma once
// The dialogs of the login path and the main window's side of the login,
// entered from the main window. The decisions are portable
// (ui/login_panel_rules.h, protocol/login_window.h); these are the
// windows around them.
#include <windows.h>

#include <functional>
#include <string>

// The Login panel (modal over `owner`); its OK starts the login worker.
void ShowLoginPanel(HWND owner);
// The Chat panel (modal over `owner`); its OK asks for the start room
// (`wantRoom`, the program's join) and starts the chat session, its "<<< Login"
// button goes back to the Login panel.
void ShowChatPanel(HWND owner, const std::function<void(const std::string& room)>& wantRoom);
// Opens an account page of the service in the browser, asking for name and
// password first unless an answer is remembered (see AccountPageNeedsDialog).
void OpenAccountPage(HWND owner, const std::string& caption, const std::string& target);

// Shows the state of the Login and AutoConnect commands in `menu` (disabled
// Login while a login runs, checked Login after a successful one, checked
// AutoConnect while the flag is on); entries the menu lacks are left alone.
void UpdateLoginMenu(HMENU menu);
