// The main window's lists: the room's user-list pane beside the chat display,
// the buddy window, and what the pane's selection and double click do.
#include <windows.h>

#include <string>

#include "core/app_record.h"
#include "core/display.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "core/status_line.h"
#include "session/win32/buddy_window.h"
#include "session/win32/user_list_control.h"
#include "ui/typed_line.h"
#include "ui/win32/main_window_state.h"
#include "ui/win32/resource.h"

bool CreateUserListPane(MainWindowState& s) {
  // The graph made the lists and read the buddy file.
  UserList& users = s.graph->model.users;
  BuddyList& buddies = s.graph->model.buddies;
  s.names.buddies = &buddies;
  s.names.users = &users;
  s.names.recent = &s.graph->model.recent;

  s.userList = CreateUserListControl(s.window, IDC_USER_LIST, users, &buddies);
  if (!s.userList) return false;
  SetWindowLongA(s.userList, GWL_EXSTYLE, GetWindowLongA(s.userList, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
  SetUserListLook(s.userList, UserListLookFromOptions());
  return true;
}

void OnUserListSelected(MainWindowState& s) {
  // The pane shows the selected user in its status line itself; the macros
  // and the spam words read it as "%USER%".
  s.graph->SelectUser(SelectedUserName(s.userList));
}

void OnUserListOpened(MainWindowState& s) {
  // A private conversation with the user is a later part of the program: the
  // name goes into the input line, where it is ready to be addressed.
  const std::string name = SelectedUserName(s.userList);
  if (name.empty()) return;
  HWND input = GetDlgItem(s.window, IDC_INPUT_LINE);
  const std::string text = TextWithName(InputLineText(s), name);
  SetWindowTextA(input, text.c_str());
  SetFocus(input);
  SendMessageA(input, CB_SETEDITSEL, 0, MAKELPARAM(text.size(), text.size()));
}

void OpenBuddies(MainWindowState& s) {
  s.graph->model.buddies.EnsureLoaded();
  // Going to a buddy, inviting and private messages come with their dialogs:
  // until then their buttons are greyed.
  OpenBuddyWindow(s.window, s.graph->model.buddies, ChatName(), BuddyWindowActions{});
}

void ChatNameChanged(MainWindowState& s) {
  s.graph->ChatNameChanged();
  RetitleBuddyWindow(ChatName());
}

void DestroyListWindows(MainWindowState& s) {
  CloseBuddyWindow();
  if (s.userList) DestroyWindow(s.userList);
  s.userList = nullptr;
}
