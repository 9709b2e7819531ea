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

namespace {

// The lists' own lines: errors into the chat display, arrivals on the
// marquee while it is shown. Called from whichever thread changed a list.
class WindowListNotices : public ListNotices {
 public:
  explicit WindowListNotices(HWND window) : window_(window) {}
  void SystemLine(std::string_view text) override { ChatPrint(window_, LineStyle::Error, std::string(text) + "\r\n"); }
  void Marquee(std::string_view text) override {
    if (App().options.ShowMarquee && !App().options.FullScreen) ShowStatus(text);
  }

 private:
  HWND window_;
};

UserListOptions ListOptions() {
  UserListOptions options;
  options.ownName = ChatName();
  options.autoAwayMinutes = App().options.AutoAway;
  options.clientId = App().options.ClientID != 0;
  return options;
}

}  // namespace

bool CreateUserListPane(MainWindowState& s) {
  s.listNotices = std::make_unique<WindowListNotices>(s.window);
  s.roomUsers.SetNotices(s.listNotices.get());
  s.roomUsers.SetBuddies(&s.buddies);
  s.roomUsers.SetOptions(ListOptions());
  s.buddies.SetNotices(s.listNotices.get());
  s.buddies.SetFilePath(CompanionIniPath("buddy"));
  s.buddies.SetShowMode(App().options.ShowBuddyMode);
  s.buddies.EnsureLoaded();
  s.names.buddies = &s.buddies;
  s.names.users = &s.roomUsers;
  if (s.client) s.names.recent = &s.client->recentNames();

  s.userList = CreateUserListControl(s.window, IDC_USER_LIST, s.roomUsers, &s.buddies);
  if (!s.userList) return false;
  SetWindowLongA(s.userList, GWL_EXSTYLE, GetWindowLongA(s.userList, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
  SetUserListLook(s.userList, UserListLookFromOptions());
  return true;
}

void OnUserListSelected(MainWindowState&) {
  // The pane shows the selected user in its status line itself; the
  // composer reads the selection when the Preface option asks for it.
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
  s.buddies.EnsureLoaded();
  // Going to a buddy, inviting and private messages come with their dialogs:
  // until then their buttons are greyed.
  OpenBuddyWindow(s.window, s.buddies, ChatName(), BuddyWindowActions{});
}

void ChatNameChanged(MainWindowState& s) {
  s.roomUsers.SetOptions(ListOptions());
  RetitleBuddyWindow(ChatName());
}

void DestroyListWindows(MainWindowState& s) {
  CloseBuddyWindow();
  if (s.userList) DestroyWindow(s.userList);
  s.userList = nullptr;
  s.roomUsers.SetNotices(nullptr);
  s.buddies.SetNotices(nullptr);
}
