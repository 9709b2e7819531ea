// The server window ("&WWW/FileSharing..."): the [Http] settings, the web
// addresses and the event log.
#include <windows.h>

#include "core/app_record.h"
#include "core/shared_settings.h"
#include "net/local_address.h"
#include "platform/ask.h"
#include "platform/process.h"
#include "services/http_window_rules.h"
#include "services/win32/http_service.h"
#include "session/macro_expander.h"
#include "session/win32/dialog_template.h"

namespace {

// The ids run from 2001 upwards in this order; labels that are never addressed use -1.
enum : int {
  kAccessId = 2001, kPortId, kRootId, kWebcamId, kTimeId, kListId, kAskId, kBeepId, kPublicId, kNameId, kPassId,
  kAddressCaptionId, kSiteId, kWebcamPageId, kOpenPageId, kLogId, kRebuildId,
};

// Binds a check box to a bool of HttpSettings; ShowSettings and ReadSettings both walk kChecks, so
// a new box needs only one entry here. Full has no box.
struct Check {
  int id;
  bool http::HttpSettings::*field;
};
constexpr Check kChecks[] = {{kAccessId, &http::HttpSettings::access}, {kListId, &http::HttpSettings::list},
                             {kAskId, &http::HttpSettings::ask},       {kBeepId, &http::HttpSettings::beep},
                             {kPublicId, &http::HttpSettings::isPublic}};

// `most` serves both as the edit control's typing limit and as the length read back: 260 for the
// two paths, 64 for Name and Pass.
struct Text {
  int id;
  std::string http::HttpSettings::*field;
  size_t most;
};
constexpr Text kTexts[] = {{kRootId, &http::HttpSettings::root, 260},
                           {kWebcamId, &http::HttpSettings::webcam, 260},
                           {kNameId, &http::HttpSettings::name, http::kCredentialPartLimit},
                           {kPassId, &http::HttpSettings::pass, http::kCredentialPartLimit}};

// Sizes are in dialog units; the combo box's height of 120 is that of its dropped-down list.
DialogTemplate WindowTemplate() {
  DialogTemplate t(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, "WWW / File Sharing", 300, 192);
  const DWORD edit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  t.Add("BUTTON", "Server &On", kAccessId, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 7, 80, 10)
      .Add("STATIC", "Port", -1, 0, 140, 8, 22, 10)
      .Add("EDIT", "", kPortId, edit | ES_NUMBER, 165, 6, 40, 12)
      .Add("STATIC", std::string(http::kPortHint), -1, 0, 210, 8, 85, 10)
      .Add("STATIC", "Shared folder", -1, 0, 7, 26, 55, 10)
      .Add("EDIT", "", kRootId, edit, 65, 24, 228, 12)
      .Add("STATIC", "WebCam picture", -1, 0, 7, 42, 55, 10)
      .Add("EDIT", "", kWebcamId, edit, 65, 40, 228, 12)
      .Add("STATIC", "Refresh every", -1, 0, 7, 58, 55, 10)
      .Add("EDIT", "", kTimeId, edit | ES_NUMBER, 65, 56, 30, 12)
      .Add("STATIC", "seconds", -1, 0, 98, 58, 40, 10)
      .Add("BUTTON", "Allow &listing", kListId, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 74, 90, 10)
      .Add("BUTTON", "&Ask before each file", kAskId, BS_AUTOCHECKBOX | WS_TABSTOP, 100, 74, 95, 10)
      .Add("BUTTON", "&Beep on connect", kBeepId, BS_AUTOCHECKBOX | WS_TABSTOP, 200, 74, 90, 10)
      .Add("BUTTON", "&Public: my address in my tag", kPublicId, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 88, 150, 10)
      .Add("STATIC", "User name", -1, 0, 7, 104, 55, 10)
      .Add("EDIT", "", kNameId, edit, 65, 102, 90, 12)
      .Add("STATIC", "Password", -1, 0, 160, 104, 40, 10)
      .Add("EDIT", "", kPassId, edit | ES_PASSWORD, 203, 102, 90, 12)
      .Add("STATIC", "", kAddressCaptionId, 0, 7, 122, 80, 10)
      .Add("STATIC", "", kSiteId, 0, 90, 122, 203, 10)
      .Add("BUTTON", "Your WebCam Page", kOpenPageId, BS_PUSHBUTTON | WS_TABSTOP, 7, 134, 78, 14)
      .Add("STATIC", "", kWebcamPageId, 0, 90, 137, 203, 10)
      .Add("COMBOBOX", "", kLogId, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 7, 154, 286, 120)
      .Add("BUTTON", "&Refresh file list", kRebuildId, BS_PUSHBUTTON | WS_TABSTOP, 7, 172, 70, 14)
      .Add("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 170, 172, 60, 14)
      .Add("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 233, 172, 60, 14);
  return t;
}

void ShowSettings(HWND dialog, const http::HttpSettings& s) {
  for (const Check& check : kChecks) CheckDlgButton(dialog, check.id, s.*check.field ? BST_CHECKED : BST_UNCHECKED);
  for (const Text& text : kTexts) {
    // The limit is set before the text, so the field cannot hold more than ReadSettings reads
    // back.
    SendDlgItemMessageA(dialog, text.id, EM_LIMITTEXT, text.most, 0);
    SetDlgItemTextA(dialog, text.id, (s.*text.field).c_str());
  }
  // FALSE writes the numbers as unsigned.
  SetDlgItemInt(dialog, kPortId, s.port, FALSE);
  SetDlgItemInt(dialog, kTimeId, s.refreshSeconds, FALSE);
  // Both address texts use the port of the settings passed in, here the settings in force.
  const std::string dotted = LocalAddress().text;
  SetDlgItemTextA(dialog, kAddressCaptionId, http::WebAddressCaption(App().options.HostNum).c_str());
  SetDlgItemTextA(dialog, kSiteId, http::SiteAddress(dotted, s.port).c_str());
  SetDlgItemTextA(dialog, kWebcamPageId, http::WebcamAddress(dotted, s.port).c_str());
}

// The settings as the window holds them; nothing when the port is not one
// (the user is told and the default is put back).
std::optional<http::HttpSettings> ReadSettings(HWND dialog, const http::HttpSettings& before) {
  std::optional<uint32_t> port = http::PortField(DialogItemText(dialog, kPortId, 8));
  if (!port) {
    platform::Ask(std::string(http::kBadPortText), std::string(http::kBadPortTitle), platform::kAskOk | platform::kAskIconError);
    // The field gets 8001 back and the window stays open, since IDOK ends it only with settings.
    SetDlgItemInt(dialog, kPortId, http::kDefaultPort, FALSE);
    return std::nullopt;
  }
  // Starting from `before` keeps what has no control, such as Full, as it was.
  http::HttpSettings s = before;
  s.port = *port;
  for (const Check& check : kChecks) s.*check.field = IsDlgButtonChecked(dialog, check.id) == BST_CHECKED;
  for (const Text& text : kTexts) s.*text.field = DialogItemText(dialog, text.id, text.most);
  // The same separator rule as ReadHttpSettings, so the server sees the same Root either way.
  if (!s.root.empty() && s.root.back() != '\\' && s.root.back() != '/') s.root += '\\';
  BOOL ok = FALSE;
  // An empty field fails the conversion and keeps the previous refresh time.
  UINT time = GetDlgItemInt(dialog, kTimeId, &ok, FALSE);
  s.refreshSeconds = ok ? time : before.refreshSeconds;
  // Making the address public asks first.
  if (s.isPublic && !before.isPublic && !ConfirmRevealAddress(false)) s.isPublic = false;
  return s;
}

}  // namespace

// A friend of HttpService, so its procedure reaches dialog_ and server_ directly.
struct HttpWindow {
  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Before WM_INITDIALOG the user data is 0, so those messages reach the check below with no
    // service and return FALSE.
    auto* service = reinterpret_cast<HttpService*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
      // lParam is the service that OpenWindow passed to DialogBoxIndirectParamA.
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      service = reinterpret_cast<HttpService*>(lParam);
      service->dialog_ = dialog;
      ShowSettings(dialog, service->server_.Settings());
      service->ShowLog();
      return TRUE;
    }
    if (!service) return FALSE;
    if (message == WM_DESTROY) {
      // Clearing dialog_ makes ShowLog do nothing and lets OpenWindow open the window again.
      service->dialog_ = nullptr;
      return FALSE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
      case kOpenPageId:
        // Uses the port in force, not one typed but not yet confirmed with OK.
        platform::ShellOpen(http::WebcamAddress(LocalAddress().text, service->server_.Settings().port));
        return TRUE;
      case kRebuildId:
        service->server_.RebuildFileList();
        return TRUE;
      case IDOK:
        // With a bad port the window stays open for another try.
        if (auto settings = ReadSettings(dialog, service->server_.Settings())) {
          service->Apply(*settings);
          EndDialog(dialog, IDOK);
        }
        return TRUE;
      case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
  }
};

void HttpService::OpenWindow() {
  // A second request only raises the open window; DialogBoxIndirectParamA below returns only when
  // the window ends.
  if (dialog_) {
    SetForegroundWindow(dialog_);
    return;
  }
  DialogTemplate t = WindowTemplate();
  DialogBoxIndirectParamA(GetModuleHandleA(nullptr), t.Get(), owner_, &HttpWindow::Proc, reinterpret_cast<LPARAM>(this));
}

void HttpService::ShowLog() {
  // While the window is closed a log change shows nothing; the window reads the whole log when it
  // opens.
  if (!dialog_) return;
  HWND log = GetDlgItem(dialog_, kLogId);
  // The list is refilled whole on each change and the first line is selected.
  SendMessageA(log, CB_RESETCONTENT, 0, 0);
  for (const std::string& line : server_.Log().Lines()) SendMessageA(log, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  SendMessageA(log, CB_SETCURSEL, 0, 0);
}
