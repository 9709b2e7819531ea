/*
 * Runs the modal ignore dialog over the ignore list of ChatFilters. The name box is a drop-down
 * combo. Its edit part holds a typed name, and its list holds names waiting to be added, which
 * Import fills from a file and Skip Ignored prunes. Adding takes the typed name and every waiting
 * one. Each change to the list goes through ChatFilters and ends with Refresh, which rebuilds the
 * list box, the count and the add button. On close the days go to the options and the ini, and the
 * list is saved.
 */
#include "session/win32/ignore_dialog.h"

#include <algorithm>
#include <vector>

#include "core/app_record.h"
#include "core/settings.h"
#include "platform/ask.h"
#include "platform/files.h"
#include "session/chat_filters.h"
#include "session/ignore_import.h"
#include "session/user_record.h"
#include "session/win32/dialog_template.h"
#include "session/win32/file_picker.h"

namespace {

// `name` is the name box's first text. `days` comes in as the first duration and goes out as the
// box's value at close.
struct IgnoreDialog {
  ChatFilters* filters;
  std::string name;
  int days;
};


// The box takes at most four digits, so its value never exceeds 9999. An empty box gives 0.
int Days(HWND dialog) {
  BOOL ok = FALSE;
  UINT days = GetDlgItemInt(dialog, kIgnoreDaysId, &ok, FALSE);
  return ok ? static_cast<int>(std::min<UINT>(days, kMaxIgnoreDays)) : 0;
}

// The names waiting in the name box's drop-down (imported ones).
std::vector<std::string> BoxNames(HWND dialog) {
  // An entry longer than kMaxUserName is skipped, and its length is checked before the copy so the
  // text fits the buffer with its terminator.
  std::vector<std::string> names;
  HWND box = GetDlgItem(dialog, kIgnoreNameId);
  LRESULT count = SendMessageA(box, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char text[kMaxUserName + 2] = {};
    if (SendMessageA(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) > static_cast<LRESULT>(kMaxUserName)) continue;
    SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    names.push_back(text);
  }
  return names;
}

void SetBoxNames(HWND dialog, const std::vector<std::string>& names) {
  HWND box = GetDlgItem(dialog, kIgnoreNameId);
  // CB_RESETCONTENT also empties the edit part, so the typed text is read first and put back
  // afterwards.
  std::string typed = DialogItemText(dialog, kIgnoreNameId, kMaxUserName + 1);
  SendMessageA(box, CB_RESETCONTENT, 0, 0);
  for (const std::string& name : names) SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  SetWindowTextA(box, typed.c_str());
}

// Refills the list, the count and the add button from the ignore list.
void Refresh(HWND dialog, ChatFilters& filters) {
  HWND list = GetDlgItem(dialog, kIgnoreListId);
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  std::vector<IgnoreEntry> entries = filters.Ignores().Entries();
  for (const IgnoreEntry& entry : entries)
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.name.c_str()));
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  SetDlgItemTextA(dialog, kIgnoreCountId, ("Number of users ignored: " + std::to_string(entries.size())).c_str());
  // Add is disabled once the list holds kMaxDialogIgnores entries.
  EnableWindow(GetDlgItem(dialog, kIgnoreAddId), entries.size() < kMaxDialogIgnores);
}

// Adds the typed name and every name waiting in the drop-down.
void AddNames(HWND dialog, ChatFilters& filters) {
  std::vector<std::string> names = BoxNames(dialog);
  std::string typed = DialogItemText(dialog, kIgnoreNameId, kMaxUserName + 1);
  // The typed name is tried before the waiting ones.
  if (!typed.empty()) names.insert(names.begin(), typed);
  int days = Days(dialog);
  for (const std::string& name : names) {
    // The limit is checked before each name. Once the list is full the remaining names are not
    // added, and they are cleared from the box below. Names that fail IsListableName are skipped
    // without a message.
    if (filters.Ignores().Size() >= kMaxDialogIgnores) break;
    if (IsListableName(name)) filters.IgnoreUser(name, days, kIgnoreQuiet);
  }
  // An empty list keeps the typed text, so the typed name is cleared separately.
  SetBoxNames(dialog, {});
  SetDlgItemTextA(dialog, kIgnoreNameId, "");
  Refresh(dialog, filters);
}

// The selected list entry, or the typed name.
void RemoveName(HWND dialog, ChatFilters& filters) {
  // A selected entry wins over the typed name. A selected entry too long for the buffer falls back
  // to the typed name.
  HWND list = GetDlgItem(dialog, kIgnoreListId);
  LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
  std::string name;
  if (selected != LB_ERR && SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(selected), 0) <=
                                static_cast<LRESULT>(kMaxUserName)) {
    char text[kMaxUserName + 2] = {};
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text));
    name = text;
  } else {
    name = DialogItemText(dialog, kIgnoreNameId, kMaxUserName + 1);
  }
  // Nothing is removed for an empty name, but the list is still refreshed.
  if (!name.empty()) filters.UnignoreUser(name);
  Refresh(dialog, filters);
}

void RemoveAll(HWND dialog, ChatFilters& filters) {
  // The list is cleared only on an explicit Yes; No or closing the question leaves it as it is.
  if (platform::Ask("Do you really want to\nerase\nthe entire ignore list?", "Error",
                    platform::kAskYesNo | platform::kAskIconQuestion) != platform::Answer::Yes)
    return;
  filters.RemoveAllIgnores();
  Refresh(dialog, filters);
}

void Import(HWND dialog) {
  std::string file = DialogItemText(dialog, kIgnoreFileId, MAX_PATH);
  if (file.empty()) {
    platform::Ask("You need to enter a filename", "Error");
    return;
  }
  // Only the first kIgnoreFileLimit bytes of the file are read.
  std::optional<std::string> content = platform::ReadFileHead(file, kIgnoreFileLimit);
  if (!content) {
    platform::Ask("File open failed\n" + file, "Error");
    return;
  }
  std::vector<std::string> names = BoxNames(dialog);
  // The names already waiting are passed to the import, and the imported names are appended after
  // them.
  ImportedNames imported = ImportIgnoreNames(*content, names);
  names.insert(names.end(), imported.names.begin(), imported.names.end());
  SetBoxNames(dialog, names);
  if (imported.invalid) platform::Ask(kImportInvalidData, "warning", platform::kAskIconWarning);
}

// Drops the waiting names (and the typed one) that are ignored already.
void SkipKnown(HWND dialog, ChatFilters& filters) {
  // The waiting names are filtered first, then the typed name is cleared if it is already on the
  // list.
  std::vector<std::string> names = BoxNames(dialog);
  names.erase(std::remove_if(names.begin(), names.end(),
                             [&](const std::string& name) { return filters.Ignores().Contains(name); }),
              names.end());
  SetBoxNames(dialog, names);
  if (filters.Ignores().Contains(DialogItemText(dialog, kIgnoreNameId, kMaxUserName + 1)))
    SetDlgItemTextA(dialog, kIgnoreNameId, "");
}

void Browse(HWND dialog) {
  // The literal's own terminator supplies the second zero that ends the filter list.
  if (std::optional<FileChoice> choice = ChooseFile(dialog, false, "All Files(*.*)\0*.*\0"))
    SetDlgItemTextA(dialog, kIgnoreFileId, choice->name.c_str());
}

INT_PTR CALLBACK IgnoreProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<IgnoreDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      state = reinterpret_cast<IgnoreDialog*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      SendDlgItemMessageA(dialog, kIgnoreNameId, CB_LIMITTEXT, kMaxUserName, 0);
      SendDlgItemMessageA(dialog, kIgnoreDaysId, EM_LIMITTEXT, 4, 0);
      SendDlgItemMessageA(dialog, kIgnoreFileId, EM_LIMITTEXT, MAX_PATH, 0);
      // The name is cut to kMaxUserName characters, the limit the box was just given.
      SetDlgItemTextA(dialog, kIgnoreNameId, state->name.substr(0, kMaxUserName).c_str());
      // A `days` outside 0 to 9999 is clamped before it is shown.
      SetDlgItemInt(dialog, kIgnoreDaysId, static_cast<UINT>(std::clamp(state->days, 0, kMaxIgnoreDays)), FALSE);
      Refresh(dialog, *state->filters);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kIgnoreAddId: AddNames(dialog, *state->filters); return TRUE;
        case kIgnoreRemoveId: RemoveName(dialog, *state->filters); return TRUE;
        case kIgnoreListId:
          // The list has LBS_NOTIFY, so a double click on an entry sends LBN_DBLCLK and removes
          // that entry like Stop Ignoring.
          if (HIWORD(wParam) == LBN_DBLCLK) RemoveName(dialog, *state->filters);
          return TRUE;
        case kIgnoreRemoveAllId: RemoveAll(dialog, *state->filters); return TRUE;
        case kIgnoreImportId: Import(dialog); return TRUE;
        case kIgnoreBrowseId: Browse(dialog); return TRUE;
        case kIgnoreSkipKnownId: SkipKnown(dialog, *state->filters); return TRUE;
        case IDOK:
        case IDCANCEL:
          // Close and Escape both keep the box's days.
          state->days = Days(dialog);
          EndDialog(dialog, IDOK);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace

int RunIgnoreDialog(HWND owner, ChatFilters& filters, const std::string& name, int days) {
  DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, "Ignore", 260, 196);
  dialog.Add("COMBOBOX", "", kIgnoreNameId, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 6, 6, 120, 80)
      .Add("STATIC", "This ignore will last for", -1, SS_LEFT, 6, 24, 80, 10)
      .Add("EDIT", "", kIgnoreDaysId, ES_NUMBER | WS_BORDER | WS_TABSTOP, 88, 22, 24, 12)
      .Add("STATIC", " &Days", -1, SS_LEFT, 114, 24, 24, 10)
      .Add("BUTTON", "St&art Ignoring This User", kIgnoreAddId, BS_PUSHBUTTON | WS_TABSTOP, 6, 40, 120, 14)
      .Add("BUTTON", "St&op Ignoring This User", kIgnoreRemoveId, BS_PUSHBUTTON | WS_TABSTOP, 6, 58, 120, 14)
      .Add("BUTTON", "&Skip Ignored", kIgnoreSkipKnownId, BS_PUSHBUTTON | WS_TABSTOP, 6, 76, 120, 14)
      .Add("BUTTON", "Remove All", kIgnoreRemoveAllId, BS_PUSHBUTTON | WS_TABSTOP, 6, 94, 120, 14)
      .Add("STATIC", "Number of users ignored: 0", kIgnoreCountId, SS_LEFT, 134, 6, 120, 10)
      .Add("LISTBOX", "", kIgnoreListId, LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 134, 18, 120,
           120)
      .Add("STATIC", "Import Ignore List:", -1, SS_LEFT, 6, 142, 120, 10)
      .Add("EDIT", "", kIgnoreFileId, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 6, 154, 222, 12)
      .Add("BUTTON", "...", kIgnoreBrowseId, BS_PUSHBUTTON | WS_TABSTOP, 232, 153, 22, 14)
      .Add("BUTTON", "Import Ignore List", kIgnoreImportId, BS_PUSHBUTTON | WS_TABSTOP, 6, 174, 120, 14)
      .Add("BUTTON", "Close", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 204, 174, 50, 14);
  IgnoreDialog state{&filters, name, days};
  DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialog.Get(), owner, IgnoreProc, reinterpret_cast<LPARAM>(&state));
  // Runs on every close: the days are stored in the options and in the ini, and the list is saved.
  App().options.ExpireIgnore = state.days;
  WriteIniInt("Options", "ExpireIgnore", state.days);
  filters.SaveIgnores();
  return state.days;
}
