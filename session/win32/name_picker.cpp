/*
 * Builds the name picker dialog in memory and runs it modally. A Picker on the caller's stack
 * carries the sources, the starting text and the starting choices in, and the chosen name out. It
 * reaches the dialog procedure through DWLP_USER. The drop-down is rebuilt from PickerNames each
 * time a choice box is clicked, and the typed text is put back afterwards.
 */
#include "session/win32/name_picker.h"

#include "session/user_record.h"
#include "session/win32/dialog_template.h"

namespace {

// Lives on PickName's stack for the whole modal run. `checked` is only the starting state; Fill
// reads the boxes themselves, never this field.
struct Picker {
  const NameSources* sources;
  std::string initial;
  unsigned checked;
  std::string chosen;
};

// Ties each check box to its kPick* bit. WM_INITDIALOG walks this table to set the boxes from
// bits, and CheckedChoices walks it to turn the boxes back into bits.
constexpr struct {
  int id;
  unsigned bit;
} kChoices[] = {{kPickerBuddiesId, kPickBuddies}, {kPickerRecentId, kPickRecent}, {kPickerUsersId, kPickUsers}};

std::string BoxText(HWND dialog) {
  // The box is limited to kMaxUserName characters, so this buffer holds any text it can hold plus
  // the terminator; GetDlgItemTextA cuts anything longer to fit.
  char text[kMaxUserName + 2] = {};
  GetDlgItemTextA(dialog, kPickerNameId, text, sizeof text);
  return text;
}

unsigned CheckedChoices(HWND dialog) {
  unsigned checked = 0;
  for (const auto& choice : kChoices)
    if (IsDlgButtonChecked(dialog, choice.id) == BST_CHECKED) checked |= choice.bit;
  return checked;
}

// Refills the drop-down for the checked choices; the typed text stays.
void Fill(HWND dialog, const Picker& picker) {
  // Read before CB_RESETCONTENT, which clears the edit part as well as the list.
  std::string typed = BoxText(dialog);
  HWND box = GetDlgItem(dialog, kPickerNameId);
  SendMessageA(box, CB_RESETCONTENT, 0, 0);
  for (const std::string& name : PickerNames(*picker.sources, CheckedChoices(dialog)))
    SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  SetWindowTextA(box, typed.c_str());
}

INT_PTR CALLBACK PickerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG stores the Picker, which is why that case takes it from lParam
  // instead.
  auto* picker = reinterpret_cast<Picker*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      picker = reinterpret_cast<Picker*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      SendDlgItemMessageA(dialog, kPickerNameId, CB_LIMITTEXT, kMaxUserName, 0);
      for (const auto& choice : kChoices)
        CheckDlgButton(dialog, choice.id, (picker->checked & choice.bit) ? BST_CHECKED : BST_UNCHECKED);
      // substr keeps an over-long initial name inside the limit set just above.
      SetDlgItemTextA(dialog, kPickerNameId, picker->initial.substr(0, kMaxUserName).c_str());
      Fill(dialog, *picker);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          picker->chosen = BoxText(dialog);
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        case kPickerBuddiesId:
        case kPickerRecentId:
        case kPickerUsersId:
          // Only a click changes a box, so only a click refills the list.
          if (HIWORD(wParam) == BN_CLICKED) Fill(dialog, *picker);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace

std::optional<std::string> PickName(HWND owner, const NameSources& sources, const std::string& title,
                                    const std::string& initial, unsigned checked) {
  DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, title, 170, 62);
  dialog.Add("COMBOBOX", "", kPickerNameId, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 6, 6, 158, 120)
      .Add("BUTTON", "&Buddies", kPickerBuddiesId, BS_AUTOCHECKBOX | WS_TABSTOP, 6, 24, 50, 12)
      .Add("BUTTON", "&Recent", kPickerRecentId, BS_AUTOCHECKBOX | WS_TABSTOP, 60, 24, 50, 12)
      .Add("BUTTON", "&Userlist", kPickerUsersId, BS_AUTOCHECKBOX | WS_TABSTOP, 114, 24, 50, 12)
      .Add("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 60, 42, 50, 14)
      .Add("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 114, 42, 50, 14);
  Picker picker{&sources, initial, checked, {}};
  INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialog.Get(), owner, PickerProc,
                                           reinterpret_cast<LPARAM>(&picker));
  // An empty box counts the same as Cancel.
  if (result != IDOK || picker.chosen.empty()) return std::nullopt;
  return picker.chosen;
}
