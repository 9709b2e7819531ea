/*
 * Runs the modal Connection dialog over a ConnectionForm. PutForm fills the controls from a form
 * built out of the current proxy snapshot and the retry option, TakeForm reads them back, and
 * Refresh rebuilds the mode label and the enables after each button click. The tables below drive
 * both directions, so each field is written and read through the same control id. OK hands the
 * form to CheckConnectionForm: an invalid form keeps the dialog open with the error shown, and a
 * valid choice is saved before the dialog ends.
 */
#include "ui/win32/connection_dialog.h"

#include <string>

#include "core/app_record.h"
#include "core/shared_settings.h"
#include "net/proxy_config.h"
#include "platform/ask.h"
#include "session/win32/dialog_template.h"
#include "ui/connection_form.h"
#include "ui/win32/resource.h"

namespace {

constexpr size_t kItemTextMost = 299;  // more than any field of the form takes

// Each row ties an edit control to a string member of ConnectionForm and to the most characters
// the user may type into it, so PutForm and TakeForm walk one list.
struct TextField {
  int id;
  std::string ConnectionForm::*field;
  size_t limit;
};
const TextField kTextFields[] = {
    {IDC_HTTP_HOST, &ConnectionForm::httpHost, kHostFieldMax},
    {IDC_HTTP_PORT, &ConnectionForm::httpPort, kPortFieldMax},
    {IDC_HTTP_USER, &ConnectionForm::httpUser, kHttpUserMax},
    {IDC_HTTP_PASS, &ConnectionForm::httpPass, kHttpPassMax},
    {IDC_SOCKS_HOST, &ConnectionForm::sockHost, kHostFieldMax},
    {IDC_SOCKS_PORT, &ConnectionForm::sockPort, kPortFieldMax},
    {IDC_SOCKS_USER, &ConnectionForm::sockUser, kSocksUserMax},
    {IDC_SOCKS_PASS, &ConnectionForm::sockPass, kSocksPassMax},
    {IDC_TIMEOUT, &ConnectionForm::timeout, kTimeoutFieldMax},
    {IDC_RETRY, &ConnectionForm::retryConnect, kRetryFieldMax},
};
struct CheckField {
  int id;
  bool ConnectionForm::*field;
};
const CheckField kChecks[] = {
    {IDC_HTTP_ON, &ConnectionForm::httpOn},   {IDC_HTTP_CLASSIC, &ConnectionForm::httpClassic},
    {IDC_SOCKS_ON, &ConnectionForm::socksOn}, {IDC_SOCKS5, &ConnectionForm::socks5},
    {IDC_SOCKS_AUTH, &ConnectionForm::socksAuth},
};
const int kNameButtons[] = {IDC_NAME_LOCAL, IDC_NAME_PROXY, IDC_NAME_BOTH};
// IDC_SOCKS_PASS is left out because Refresh gives it its own enable, socksPassword.
const int kSocksControls[] = {IDC_SOCKS_ON, IDC_SOCKS5, IDC_SOCKS_HOST, IDC_SOCKS_PORT, IDC_SOCKS_USER, IDC_SOCKS_AUTH};


void PutForm(HWND dialog, const ConnectionForm& form) {
  for (const TextField& f : kTextFields) {
    SendDlgItemMessageA(dialog, f.id, EM_LIMITTEXT, f.limit, 0);
    SetDlgItemTextA(dialog, f.id, (form.*f.field).c_str());
  }
  for (const CheckField& c : kChecks) CheckDlgButton(dialog, c.id, (form.*c.field) ? BST_CHECKED : BST_UNCHECKED);
  // A stored value outside 0 to 2 selects the last button; for example, nameEnab 5 checks
  // IDC_NAME_BOTH.
  int name = form.nameEnab >= 0 && form.nameEnab <= 2 ? form.nameEnab : 2;
  CheckRadioButton(dialog, IDC_NAME_LOCAL, IDC_NAME_BOTH, kNameButtons[name]);
}

ConnectionForm TakeForm(HWND dialog) {
  ConnectionForm form;
  for (const TextField& f : kTextFields) form.*f.field = DialogItemText(dialog, f.id, kItemTextMost);
  for (const CheckField& c : kChecks) form.*c.field = IsDlgButtonChecked(dialog, c.id) == BST_CHECKED;
  // When several buttons are checked, the highest index wins; when none is, nameEnab keeps the
  // value a default-constructed form holds.
  for (int i = 0; i < 3; ++i)
    if (IsDlgButtonChecked(dialog, kNameButtons[i]) == BST_CHECKED) form.nameEnab = i;
  return form;
}

// The mode label and the enables follow the switches as the user sets them.
void Refresh(HWND dialog) {
  // The switches come from the controls as they stand now, not from the saved settings, with the
  // snapshot passed alongside.
  ProxySettings p = FormSwitches(TakeForm(dialog), ProxySnapshot());
  SetDlgItemTextA(dialog, IDC_MODE, ProxyModeLabel(p));
  ProxyDialogControls enables = ProxyDialogEnables(p);
  for (int id : kSocksControls) EnableWindow(GetDlgItem(dialog, id), enables.socks);
  EnableWindow(GetDlgItem(dialog, IDC_SOCKS_PASS), enables.socksPassword);
  EnableWindow(GetDlgItem(dialog, IDC_HTTP_CLASSIC), p.HttpOn());
}

INT_PTR CALLBACK ConnectionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      PutForm(dialog, FormFromSettings(ProxySnapshot(), App().options.RetryConnect));
      Refresh(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: {
          FormCheck check = CheckConnectionForm(TakeForm(dialog), ProxySnapshot());
          if (!check.choice) {
            platform::Ask(check.error, "Connection", platform::kAskOk | platform::kAskIconError);
            return TRUE;
          }
          // A failed write is reported, but the dialog still ends with IDOK.
          if (!SaveConnectionChoice(*check.choice))
            platform::Ask("The connection settings could not be written to the settings file.", "Connection",
                          platform::kAskOk | platform::kAskIconError);
          EndDialog(dialog, IDOK);
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        default:
          // Only button clicks refresh; typing into the edit fields leaves the label and the
          // enables as they are.
          if (HIWORD(wParam) == BN_CLICKED) Refresh(dialog);
          return FALSE;
      }
  }
  return FALSE;
}

}  // namespace

bool RunConnectionDialog(HWND owner) {
  // DialogBoxParamA returns -1 when the dialog cannot be created, which also yields false.
  return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CONNECTION), owner, ConnectionProc, 0) ==
         IDOK;
}
