// The Login panel, the Chat panel, the account-page dialog and the main
// window's handling of the login's commands: thin windows over the portable
// rules of ui/login_panel_rules.h and protocol/login_window.h.
#include "ui/win32/login_panels.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/shared_settings.h"
#include "platform/ask.h"
#include "platform/process.h"
#include "protocol/login_window.h"
#include "protocol/name_case.h"
#include "protocol/session_thread.h"
#include "ui/login_panel_rules.h"
#include "ui/win32/login_panel_ids.h"

namespace {

// Sizes the buffer from GetWindowTextLengthA, with one extra byte for the terminator that
// GetWindowTextA writes, then cuts it back to the length. A missing control or empty text gives an
// empty string.
std::string ItemText(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  int length = item ? GetWindowTextLengthA(item) : 0;
  std::string text(static_cast<size_t>(length) + 1, '\0');
  if (length > 0) GetWindowTextA(item, text.data(), length + 1);
  text.resize(static_cast<size_t>(length > 0 ? length : 0));
  return text;
}

// Replaces the combo's list, then sets its edit text, which need not be one of the items.
void FillCombo(HWND dialog, int id, const std::vector<std::string>& items, const std::string& text) {
  SendDlgItemMessageA(dialog, id, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : items)
    SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  SetDlgItemTextA(dialog, id, text.c_str());
}

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
void Check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

// Shows or hides the "&MoreOptions" controls of a panel.
void ShowMore(HWND dialog, const std::vector<int>& ids, bool show) {
  for (int id : ids) ShowWindow(GetDlgItem(dialog, id), show ? SW_SHOW : SW_HIDE);
}
// Toggles based on the visibility of the first id, so the list must not be empty.
void ToggleMore(HWND dialog, const std::vector<int>& ids) {
  ShowMore(dialog, ids, !IsWindowVisible(GetDlgItem(dialog, ids.front())));
}

// GetKeyState sets the high bit, read here as a negative SHORT, when the key is down at the time
// of the current message.
bool CtrlHeld() { return GetKeyState(VK_CONTROL) < 0; }

// A dialog's OK and Cancel buttons: OK closes the dialog when `ok` accepts
// what it holds, Cancel always. True when `id` was one of them.
bool OkOrCancel(HWND dialog, WORD id, bool (*ok)(HWND)) {
  // An OK that is refused still reports the command as handled, and the dialog stays open.
  if (id == IDOK) {
    if (ok(dialog)) EndDialog(dialog, IDOK);
    return true;
  }
  if (id == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return true;
  }
  return false;
}

// ---- Login panel ---------------------------------------------------------------

const std::vector<int> kLoginMore = {IDC_LOGIN_HOSTLABEL, IDC_LOGIN_AUTHHOST, IDC_LOGIN_PORTLABEL, IDC_LOGIN_AUTHPORT,
                                     IDC_LOGIN_CLASSIC,   IDC_LOGIN_SECURE,   IDC_LOGIN_DELETE};

// Fills the panel from the program settings. The host, port, protocol and Delete controls start
// hidden behind More.
void InitLoginPanel(HWND dialog) {
  AppRecord& app = App();
  SetDlgItemTextA(dialog, IDC_LOGIN_HELP, kLoginPanelHelp);
  FillCombo(dialog, IDC_LOGIN_NAME, LoginPanelNames(), NameCase(ChatName()));
  // Name and password are each limited to 32 typed characters.
  SendDlgItemMessageA(dialog, IDC_LOGIN_NAME, CB_LIMITTEXT, 32, 0);
  SendDlgItemMessageA(dialog, IDC_LOGIN_PASSWORD, EM_LIMITTEXT, 32, 0);
  SetDlgItemTextA(dialog, IDC_LOGIN_PASSWORD, app.chatPassword.str().c_str());
  Check(dialog, IDC_LOGIN_REMEMBER, app.options.PassKeep != 0);
  Check(dialog, IDC_LOGIN_AUTO, app.options.AutoConnect != 0);
  Check(dialog, IDC_LOGIN_ERASE, app.eraseAtExit);
  const LoginRequest current = LoginRequestFromSettings(nullptr);
  FillCombo(dialog, IDC_LOGIN_AUTHHOST, AuthServerChoices(app.authHost.str()), current.host.name);
  // Port 80 is always offered, and any other configured port is added as a second entry, e.g. 8080
  // gives 80 and 8080.
  std::vector<std::string> ports = {"80"};
  if (current.host.port != 80) ports.push_back(std::to_string(current.host.port));
  FillCombo(dialog, IDC_LOGIN_AUTHPORT, ports, std::to_string(current.host.port));
  // CheckRadioButton checks the chosen id and clears the others in the id range from Classic to
  // Secure; post selects Secure.
  CheckRadioButton(dialog, IDC_LOGIN_CLASSIC, IDC_LOGIN_SECURE, current.post ? IDC_LOGIN_SECURE : IDC_LOGIN_CLASSIC);
  ShowMore(dialog, kLoginMore, false);
}

// Removes the typed name from the combo's list, clears the edit and forgets the name's stored
// case. The match is exact but case-insensitive, as CB_FINDSTRINGEXACT does it. An empty name does
// nothing.
void DeleteSelectedName(HWND dialog) {
  const std::string name = ItemText(dialog, IDC_LOGIN_NAME);
  if (name.empty()) return;
  // A start index of -1 searches the whole list from the beginning.
  LRESULT index = SendDlgItemMessageA(dialog, IDC_LOGIN_NAME, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(name.c_str()));
  if (index != CB_ERR) SendDlgItemMessageA(dialog, IDC_LOGIN_NAME, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
  SetDlgItemTextA(dialog, IDC_LOGIN_NAME, "");
  ForgetNameCase(name);
}

void EraseToggled(HWND dialog) {
  App().eraseAtExit = Checked(dialog, IDC_LOGIN_ERASE);
  // The explanation is shown only when the box is turned on.
  if (App().eraseAtExit) platform::Ask(kPrivacyExplanation, kPrivacyTitle, platform::kAskOk | platform::kAskIconInfo);
}

// OK: saves the fields and, with name and password given and the server
// confirmed, starts the login. False keeps the panel open.
bool LoginPanelOk(HWND dialog) {
  LoginPanelInput input;
  input.name = ItemText(dialog, IDC_LOGIN_NAME);
  input.password = ItemText(dialog, IDC_LOGIN_PASSWORD);
  input.remember = Checked(dialog, IDC_LOGIN_REMEMBER);
  input.autoConnect = Checked(dialog, IDC_LOGIN_AUTO);
  input.authHost = ItemText(dialog, IDC_LOGIN_AUTHHOST);
  // atoi turns a non-numeric port into 0.
  input.authPort = std::atoi(ItemText(dialog, IDC_LOGIN_AUTHPORT).c_str());
  input.post = Checked(dialog, IDC_LOGIN_SECURE);
  if (!SaveLoginPanel(input)) {
    MessageBeep(MB_ICONWARNING);
    // Focus goes to the field still to fill: the name when it is empty, otherwise the password.
    SetFocus(GetDlgItem(dialog, input.name.empty() ? IDC_LOGIN_NAME : IDC_LOGIN_PASSWORD));
    return false;
  }
  // The request is built again from the settings just saved, this time with the main window
  // attached.
  const LoginRequest request = LoginRequestFromSettings(App().mainWindow);
  // Answering anything but Yes to the question about this host keeps the panel open, with the
  // settings already saved.
  if (AskBeforeLoginTo(request.host.name) &&
      platform::Ask(kNonServiceLoginQuestion, request.host.name, platform::kAskYesNo | platform::kAskIconQuestion) !=
          platform::Answer::Yes)
    return false;
  StartLogin(request);
  return true;
}

// Each control toggle acts at once; only OK and Cancel close the panel.
INT_PTR CALLBACK LoginPanelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      InitLoginPanel(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_LOGIN_REMEMBER:
          RememberPasswordToggled(Checked(dialog, IDC_LOGIN_REMEMBER));
          return TRUE;
        case IDC_LOGIN_ERASE:
          EraseToggled(dialog);
          return TRUE;
        case IDC_LOGIN_MORE:
          ToggleMore(dialog, kLoginMore);
          return TRUE;
        case IDC_LOGIN_DELETE:
          DeleteSelectedName(dialog);
          return TRUE;
      }
      return OkOrCancel(dialog, LOWORD(wParam), LoginPanelOk);
  }
  return FALSE;
}

// ---- Chat panel ----------------------------------------------------------------

const std::vector<int> kChatMore = {IDC_CHAT_SERVERLABEL, IDC_CHAT_SERVER,   IDC_CHAT_PORTLABEL,
                                    IDC_CHAT_PORT,        IDC_CHAT_PROTOCOL, IDC_CHAT_PROTOLABEL};

// The panel's current protocol lives in DWLP_USER, set by ShowProtocol, so it carries over between
// messages.
ChatProtocol PanelProtocol(HWND dialog) { return static_cast<ChatProtocol>(GetWindowLongPtrA(dialog, DWLP_USER)); }

// Stores the protocol first, then refills the server and port lists for it.
void ShowProtocol(HWND dialog, ChatProtocol protocol, const std::string& server, int port) {
  SetWindowLongPtrA(dialog, DWLP_USER, static_cast<LONG_PTR>(protocol));
  SetDlgItemTextA(dialog, IDC_CHAT_PROTOLABEL, ProtocolLabel(protocol));
  FillCombo(dialog, IDC_CHAT_SERVER, ProtocolServers(protocol), server);
  FillCombo(dialog, IDC_CHAT_PORT, ProtocolPorts(protocol), std::to_string(port));
}

void InitChatPanel(HWND dialog) {
  AppRecord& app = App();
  FillCombo(dialog, IDC_CHAT_NAME, ChatPanelNames(ChatName()), ChatName());
  FillCombo(dialog, IDC_CHAT_ROOM, StartRooms(), CurrentRoom());
  Check(dialog, IDC_CHAT_AUTO, app.options.AutoConnect != 0);
  Check(dialog, IDC_CHAT_ADVERT, (app.options.YahooAdvert & 1) != 0);
  // The protocol is derived from the configured port and the ymsgVersion10 flag.
  ShowProtocol(dialog, ProtocolOf(app.options.Port, app.ymsgVersion10 != 0), app.chatServer.str(), app.options.Port);
  ShowMore(dialog, kChatMore, false);
}

ChatPanelInput ChatPanelFields(HWND dialog) {
  ChatPanelInput input;
  input.chatId = ItemText(dialog, IDC_CHAT_NAME);
  input.room = ItemText(dialog, IDC_CHAT_ROOM);
  input.server = ItemText(dialog, IDC_CHAT_SERVER);
  input.port = std::atoi(ItemText(dialog, IDC_CHAT_PORT).c_str());
  // Passes the typed port, and whether the panel shows Ymsg10, to ProtocolOf, as InitChatPanel
  // does with the saved settings.
  input.protocol = ProtocolOf(input.port, PanelProtocol(dialog) == ChatProtocol::Ymsg10);
  input.autoConnect = Checked(dialog, IDC_CHAT_AUTO);
  input.advertAtClose = Checked(dialog, IDC_CHAT_ADVERT);
  return input;
}

// OK: a Chat ID from the account's list (or any, with Ctrl held) is saved
// with the other fields. False keeps the panel open.
bool ChatPanelOk(HWND dialog) {
  ChatPanelInput input = ChatPanelFields(dialog);
  // Holding Ctrl while pressing OK lets any Chat ID through.
  if (!ChatIdAllowed(input.chatId) && !CtrlHeld()) {
    platform::Ask(kChatIdRefusal, "Corvelle", platform::kAskOk | platform::kAskIconWarning);
    return false;
  }
  SaveChatPanel(input);
  return true;
}

INT_PTR CALLBACK ChatPanelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      InitChatPanel(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_CHAT_PROTOCOL: {
          ChatProtocol next = NextProtocol(PanelProtocol(dialog));
          // Cycling the protocol resets the server and port to the next protocol's first server
          // and default port, so its server list must not be empty.
          ShowProtocol(dialog, next, ProtocolServers(next).front(), ProtocolDefaultPort(next));
          return TRUE;
        }
        case IDC_CHAT_MORE:
          ToggleMore(dialog, kChatMore);
          return TRUE;
        // Back saves the fields without the Chat ID check and closes with IDC_CHAT_BACK, which
        // ShowChatPanel turns into the Login panel.
        case IDC_CHAT_BACK:
          SaveChatPanel(ChatPanelFields(dialog));
          EndDialog(dialog, IDC_CHAT_BACK);
          return TRUE;
      }
      return OkOrCancel(dialog, LOWORD(wParam), ChatPanelOk);
  }
  return FALSE;
}

// ---- Account pages ---------------------------------------------------------------

struct AccountDialog {
  std::string caption;
};

// Always accepts. The answer is stored in the program's account page memory, where OpenAccountPage
// reads it.
bool AccountPageOk(HWND dialog) {
  AccountPageAnswered(ProgramAccountPageMemory(), ItemText(dialog, IDC_ACCOUNT_NAME),
                      ItemText(dialog, IDC_ACCOUNT_PASSWORD), Checked(dialog, IDC_ACCOUNT_ALWAYS));
  return true;
}

INT_PTR CALLBACK AccountPageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  const AccountPageMemory& memory = ProgramAccountPageMemory();
  switch (message) {
    case WM_INITDIALOG: {
      // lParam is the AccountDialog passed by OpenAccountPage, and its caption becomes the
      // dialog's title.
      SetWindowTextA(dialog, reinterpret_cast<const AccountDialog*>(lParam)->caption.c_str());
      SetDlgItemTextA(dialog, IDC_ACCOUNT_TEXT, kAccountPageText);
      // An empty remembered name falls back to the chat name.
      SetDlgItemTextA(dialog, IDC_ACCOUNT_NAME, memory.name.empty() ? ChatName().c_str() : memory.name.c_str());
      SetDlgItemTextA(dialog, IDC_ACCOUNT_PASSWORD, memory.password.c_str());
      Check(dialog, IDC_ACCOUNT_ALWAYS, memory.alwaysAsk);
      return TRUE;
    }
    case WM_COMMAND:
      return OkOrCancel(dialog, LOWORD(wParam), AccountPageOk);
  }
  return FALSE;
}

// Shows a modal dialog from the program's own resources and returns the value given to EndDialog.
INT_PTR ShowDialog(HWND owner, int id, DLGPROC proc, LPARAM parameter = 0) {
  return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), owner, proc, parameter);
}

}  // namespace

void ShowLoginPanel(HWND owner) {
  ShowDialog(owner, IDD_LOGIN_PANEL, LoginPanelProc);
}

void ShowChatPanel(HWND owner, const std::function<void(const std::string& room)>& wantRoom) {
  const INT_PTR result = ShowDialog(owner, IDD_CHAT_PANEL, ChatPanelProc);
  if (result == IDC_CHAT_BACK) {
    ShowLoginPanel(owner);
  } else if (result == IDOK) {
    // The start room is asked for before the session starts.
    wantRoom(CurrentRoom());
    ChatSessionSetup setup;
    setup.window = owner;
    // A NoCookie result reopens the Login panel so the user logs in first; Cancel on the Chat
    // panel does nothing.
    if (StartChat(setup) == StartChatResult::NoCookie) ShowLoginPanel(owner);
  }
}

void OpenAccountPage(HWND owner, const std::string& caption, const std::string& target) {
  AccountPageMemory& memory = ProgramAccountPageMemory();
  // The dialog is skipped when AccountPageNeedsDialog allows the remembered answer. Cancel
  // abandons opening the page.
  if (AccountPageNeedsDialog(memory, App().chatPassword.str())) {
    AccountDialog dialog{caption};
    if (ShowDialog(owner, IDD_ACCOUNT_PAGE, AccountPageProc, reinterpret_cast<LPARAM>(&dialog)) != IDOK) return;
  }
  const ServiceHost server = ConfiguredServiceHost(service::kAccountServerKey, service::kDefaultAccountServer);
  platform::ShellOpen(AccountPageAddress(server, memory.name, memory.password, target));
  // When always ask is set, the answered flag is cleared after each opening, so the next call to
  // AccountPageNeedsDialog does not find this answer.
  if (memory.alwaysAsk) memory.answered = false;
}

void UpdateLoginMenu(HMENU menu) {
  if (!menu) return;
  // Login is greyed while a login worker runs.
  EnableMenuItem(menu, kCommandLogin, MF_BYCOMMAND | (LoginRunning() ? MF_GRAYED : MF_ENABLED));
  // Login is checked only after a successful login that left a cookie.
  const bool loggedIn = LastLoginResult() == kLoginOk && !LoginCookie().empty();
  CheckMenuItem(menu, kCommandLogin, MF_BYCOMMAND | (loggedIn ? MF_CHECKED : MF_UNCHECKED));
  CheckMenuItem(menu, kCommandAutoConnect, MF_BYCOMMAND | (App().options.AutoConnect ? MF_CHECKED : MF_UNCHECKED));
}
