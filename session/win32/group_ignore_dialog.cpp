#include "session/win32/group_ignore_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/display.h"
#include "session/chat_filters.h"
#include "session/group_ignore_settings.h"
#include "session/win32/dialog_template.h"

namespace {

// A listed entry of this length or more is not listed (the display says so).
constexpr size_t kLongestListed = 2048;

struct GroupDialog {
  ChatFilters* filters;
  const IniFile* ini;
  HWND chatWindow;
};

std::string FieldText(HWND dialog, int id) {
  char text[kGroupSourceLength + 1] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

void ShowNames(HWND dialog, const GroupDialog& state) {
  HWND list = GetDlgItem(dialog, kGroupNamesId);
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const std::string& name : state.filters->GroupIgnores().Names()) {
    if (name.size() >= kLongestListed) {
      ChatPrint(state.chatWindow, LineStyle::Error, "!!! internal error line too long\r\n");
      continue;
    }
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
}

GroupIgnoreSettings Read(HWND dialog) {
  GroupIgnoreSettings settings;
  settings.sources.list = FieldText(dialog, kGroupListId);
  settings.sources.veto = FieldText(dialog, kGroupVetoId);
  BOOL ok = FALSE;
  UINT days = GetDlgItemInt(dialog, kGroupDaysId, &ok, FALSE);
  settings.days = ok ? static_cast<int>(std::min<UINT>(days, kMaxGroupIgnoreDays)) : 0;
  settings.autoload = IsDlgButtonChecked(dialog, kGroupAutoId) == BST_CHECKED;
  return settings;
}

void Reload(HWND dialog, const GroupDialog& state) {
  GroupIgnoreSettings settings = Read(dialog);
  StoreGroupIgnoreSettings(*state.ini, settings);
  settings = CurrentGroupIgnoreSettings();
  HWND status = GetDlgItem(dialog, kGroupStatusId);
  GroupStatus show = [status](const std::string& text) {
    SetWindowTextA(status, text.c_str());
    UpdateWindow(status);
  };
  HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  state.filters->ReloadGroupIgnores(state.chatWindow, settings.sources, settings.days, show);
  SetCursor(previous);
  ShowNames(dialog, state);
}

INT_PTR CALLBACK GroupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<GroupDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      state = reinterpret_cast<GroupDialog*>(lParam);
      GroupIgnoreSettings settings = CurrentGroupIgnoreSettings();
      SendDlgItemMessageA(dialog, kGroupListId, EM_LIMITTEXT, kGroupSourceLength, 0);
      SendDlgItemMessageA(dialog, kGroupVetoId, EM_LIMITTEXT, kGroupSourceLength, 0);
      SendDlgItemMessageA(dialog, kGroupDaysId, EM_LIMITTEXT, 3, 0);
      SetDlgItemTextA(dialog, kGroupListId, settings.sources.list.c_str());
      SetDlgItemTextA(dialog, kGroupVetoId, settings.sources.veto.c_str());
      SetDlgItemInt(dialog, kGroupDaysId, static_cast<UINT>(settings.days), FALSE);
      CheckDlgButton(dialog, kGroupAutoId, settings.autoload ? BST_CHECKED : BST_UNCHECKED);
      ShowNames(dialog, *state);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kGroupReloadId: Reload(dialog, *state); return TRUE;
        case IDOK:
        case IDCANCEL:
          StoreGroupIgnoreSettings(*state->ini, Read(dialog));
          EndDialog(dialog, IDOK);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace

void RunGroupIgnoreDialog(HWND owner, ChatFilters& filters, const IniFile& ini, HWND chatWindow) {
  DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, "Group Ignore", 280, 200);
  dialog.Add("STATIC", "Load &Ignore list from:", -1, SS_LEFT, 8, 8, 264, 10)
      .Add("EDIT", "", kGroupListId, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 8, 19, 264, 12)
      .Add("STATIC", "Load '&Never Ignore' list from:", -1, SS_LEFT, 8, 36, 264, 10)
      .Add("EDIT", "", kGroupVetoId, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 8, 47, 264, 12)
      .Add("STATIC", "&Skip ignores that are more than", -1, SS_LEFT, 8, 66, 112, 10)
      .Add("EDIT", "", kGroupDaysId, ES_NUMBER | WS_BORDER | WS_TABSTOP, 122, 64, 22, 12)
      .Add("STATIC", "days old.", -1, SS_LEFT, 148, 66, 50, 10)
      .Add("BUTTON", "&Autoload at startup", kGroupAutoId, BS_AUTOCHECKBOX | WS_TABSTOP, 8, 80, 120, 10)
      .Add("BUTTON", "&Reload Now", kGroupReloadId, BS_PUSHBUTTON | WS_TABSTOP, 8, 94, 60, 14)
      .Add("STATIC", "", kGroupStatusId, SS_LEFT | SS_SUNKEN, 74, 96, 198, 10)
      .Add("STATIC", "The Lame List", -1, SS_LEFT, 8, 114, 120, 10)
      .Add("LISTBOX", "", kGroupNamesId, LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 8, 125,
           200, 68)
      .Add("BUTTON", "Close", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 222, 179, 50, 14);
  GroupDialog state{&filters, &ini, chatWindow};
  DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialog.Get(), owner, GroupProc, reinterpret_cast<LPARAM>(&state));
}
